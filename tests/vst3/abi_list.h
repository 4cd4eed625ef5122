// Names checked against the VST3 SDK headers. Plain macros only: the reference TU and ours each
// expand them against their own declarations, neither seeing the other's.
#pragma once

// The run loop and its handlers exist in the SDK for Linux only.
#ifdef _WIN32
#define VEL_VST3_RUNLOOP_INTERFACES(X)
// An empty body makes the trailing invocations at the end of VEL_VST3_INTERFACES and
// VEL_VST3_METHODS vanish on Windows, so those lists simply end one entry earlier and
// collectVst3Abi adds no run loop records. Both run loop macros have to be empty together: a
// leftover method entry would still expand to something like &IRunLoop::registerTimer, which does
// not compile where IRunLoop is not declared. They also have to stay defined, since an undefined
// name would be left in the middle of the function body as an unknown call.
#define VEL_VST3_RUNLOOP_METHODS(X)
#else
// This branch is chosen by the absence of _WIN32 alone, so whichever other target builds the list
// must have these three types declared in both TUs. X is the name of a macro, handed down from
// VEL_VST3_INTERFACES and applied only once it meets a parenthesis. The entries therefore carry no
// separators of their own: VEL_ADD_IID ends in a semicolon, and three entries become three
// push_back statements. An interface listed here belongs in the Windows branch's empty set as
// well, which is why it does not go straight into the common list.
#define VEL_VST3_RUNLOOP_INTERFACES(X) X(IEventHandler) X(ITimerHandler) X(IRunLoop)
// Each pair turns into a Constant record whose name is "IRunLoop::registerTimer", whose parent is
// "IRunLoop" and whose value is the result of vtableSlot. If IRunLoop starts with the three
// FUnknown slots and then declares registerEventHandler, that pointer holds 1 + 3 * 8 = 25 with
// 8-byte pointers, and (25 - 1) / 8 gives slot 3. Reordering two methods in a declaration changes
// their slots even when the signatures match. A name that is overloaded in its interface cannot be
// listed, because &I::M would then give the template no single type to deduce.
#define VEL_VST3_RUNLOOP_METHODS(X)                                                                                    \
    X(IEventHandler, onFDIsSet)                                                                                        \
    X(ITimerHandler, onTimer)                                                                                          \
    X(IRunLoop, registerEventHandler)                                                                                  \
    X(IRunLoop, unregisterEventHandler)                                                                                \
    X(IRunLoop, registerTimer)                                                                                         \
    X(IRunLoop, unregisterTimer)
#endif

// Each name yields one String record, "IBStream::iid" for instance, holding the id as raw bytes.
// VEL_ADD_IID passes the length 16 explicitly, so a zero byte inside an id does not cut the text
// short. VEL_IID has to be defined before collectVst3Abi is compiled, as its body expands this
// list on the spot. An entry here checks the id only; the vtable order needs entries in
// VEL_VST3_METHODS too. Every line but the last must end in a backslash, and a // comment between
// entries would swallow the rest of the list, because lines are joined before comments are
// removed.
#define VEL_VST3_INTERFACES(X)                                                                                         \
    X(FUnknown)                                                                                                        \
    X(IBStream)                                                                                                        \
    X(IPluginBase)                                                                                                     \
    X(IPluginFactory)                                                                                                  \
    X(IPluginFactory2)                                                                                                 \
    X(IPluginFactory3)                                                                                                 \
    X(IHostApplication)                                                                                                \
    X(IComponent)                                                                                                      \
    X(IAttributeList)                                                                                                  \
    X(IMessage)                                                                                                        \
    X(IConnectionPoint)                                                                                                \
    X(IParamValueQueue)                                                                                                \
    X(IParameterChanges)                                                                                               \
    X(IEventList)                                                                                                      \
    X(IAudioProcessor)                                                                                                 \
    X(IProcessContextRequirements)                                                                                     \
    X(IComponentHandler)                                                                                               \
    X(IEditController)                                                                                                 \
    X(IEditController2)                                                                                                \
    X(IPlugView)                                                                                                       \
    X(IPlugFrame)                                                                                                      \
    X(IPlugViewContentScaleSupport)                                                                                    \
    VEL_VST3_RUNLOOP_INTERFACES(X)

// Every method, each with the interface that declares it.
#define VEL_VST3_METHODS(X)                                                                                            \
    X(FUnknown, queryInterface)                                                                                        \
    X(FUnknown, addRef)                                                                                                \
    X(FUnknown, release)                                                                                               \
    X(IBStream, read)                                                                                                  \
    X(IBStream, write)                                                                                                 \
    X(IBStream, seek)                                                                                                  \
    X(IBStream, tell)                                                                                                  \
    X(IPluginBase, initialize)                                                                                         \
    X(IPluginBase, terminate)                                                                                          \
    X(IPluginFactory, getFactoryInfo)                                                                                  \
    X(IPluginFactory, countClasses)                                                                                    \
    X(IPluginFactory, getClassInfo)                                                                                    \
    X(IPluginFactory, createInstance)                                                                                  \
    X(IPluginFactory2, getClassInfo2)                                                                                  \
    X(IPluginFactory3, getClassInfoUnicode)                                                                            \
    X(IPluginFactory3, setHostContext)                                                                                 \
    X(IHostApplication, getName)                                                                                       \
    X(IHostApplication, createInstance)                                                                                \
    X(IComponent, getControllerClassId)                                                                                \
    X(IComponent, setIoMode)                                                                                           \
    X(IComponent, getBusCount)                                                                                         \
    X(IComponent, getBusInfo)                                                                                          \
    X(IComponent, getRoutingInfo)                                                                                      \
    X(IComponent, activateBus)                                                                                         \
    X(IComponent, setActive)                                                                                           \
    X(IComponent, setState)                                                                                            \
    X(IComponent, getState)                                                                                            \
    X(IAttributeList, setInt)                                                                                          \
    X(IAttributeList, getInt)                                                                                          \
    X(IAttributeList, setFloat)                                                                                        \
    X(IAttributeList, getFloat)                                                                                        \
    X(IAttributeList, setString)                                                                                       \
    X(IAttributeList, getString)                                                                                       \
    X(IAttributeList, setBinary)                                                                                       \
    X(IAttributeList, getBinary)                                                                                       \
    X(IMessage, getMessageID)                                                                                          \
    X(IMessage, setMessageID)                                                                                          \
    X(IMessage, getAttributes)                                                                                         \
    X(IConnectionPoint, connect)                                                                                       \
    X(IConnectionPoint, disconnect)                                                                                    \
    X(IConnectionPoint, notify)                                                                                        \
    X(IParamValueQueue, getParameterId)                                                                                \
    X(IParamValueQueue, getPointCount)                                                                                 \
    X(IParamValueQueue, getPoint)                                                                                      \
    X(IParamValueQueue, addPoint)                                                                                      \
    X(IParameterChanges, getParameterCount)                                                                            \
    X(IParameterChanges, getParameterData)                                                                             \
    X(IParameterChanges, addParameterData)                                                                             \
    X(IEventList, getEventCount)                                                                                       \
    X(IEventList, getEvent)                                                                                            \
    X(IEventList, addEvent)                                                                                            \
    X(IAudioProcessor, setBusArrangements)                                                                             \
    X(IAudioProcessor, getBusArrangement)                                                                              \
    X(IAudioProcessor, canProcessSampleSize)                                                                           \
    X(IAudioProcessor, getLatencySamples)                                                                              \
    X(IAudioProcessor, setupProcessing)                                                                                \
    X(IAudioProcessor, setProcessing)                                                                                  \
    X(IAudioProcessor, process)                                                                                        \
    X(IAudioProcessor, getTailSamples)                                                                                 \
    X(IProcessContextRequirements, getProcessContextRequirements)                                                      \
    X(IComponentHandler, beginEdit)                                                                                    \
    X(IComponentHandler, performEdit)                                                                                  \
    X(IComponentHandler, endEdit)                                                                                      \
    X(IComponentHandler, restartComponent)                                                                             \
    X(IEditController, setComponentState)                                                                              \
    X(IEditController, setState)                                                                                       \
    X(IEditController, getState)                                                                                       \
    X(IEditController, getParameterCount)                                                                              \
    X(IEditController, getParameterInfo)                                                                               \
    X(IEditController, getParamStringByValue)                                                                          \
    X(IEditController, getParamValueByString)                                                                          \
    X(IEditController, normalizedParamToPlain)                                                                         \
    X(IEditController, plainParamToNormalized)                                                                         \
    X(IEditController, getParamNormalized)                                                                             \
    X(IEditController, setParamNormalized)                                                                             \
    X(IEditController, setComponentHandler)                                                                            \
    X(IEditController, createView)                                                                                     \
    X(IEditController2, setKnobMode)                                                                                   \
    X(IEditController2, openHelp)                                                                                      \
    X(IEditController2, openAboutBox)                                                                                  \
    X(IPlugView, isPlatformTypeSupported)                                                                              \
    X(IPlugView, attached)                                                                                             \
    X(IPlugView, removed)                                                                                              \
    X(IPlugView, onWheel)                                                                                              \
    X(IPlugView, onKeyDown)                                                                                            \
    X(IPlugView, onKeyUp)                                                                                              \
    X(IPlugView, getSize)                                                                                              \
    X(IPlugView, onSize)                                                                                               \
    X(IPlugView, onFocus)                                                                                              \
    X(IPlugView, setFrame)                                                                                             \
    X(IPlugView, canResize)                                                                                            \
    X(IPlugView, checkSizeConstraint)                                                                                  \
    X(IPlugFrame, resizeView)                                                                                          \
    X(IPlugViewContentScaleSupport, setContentScaleFactor)                                                             \
    VEL_VST3_RUNLOOP_METHODS(X)

// Records the total size and alignment of each type, which the field list cannot show by itself:
// padding after the last member changes sizeof but no offset. Take a struct of three 4-byte
// integers followed by a double aligned to 8: the double sits at offset 16 after 4 bytes of
// padding, the size is 24 and the alignment 8. If packing lowered the double's alignment to 4, it
// would move to offset 12 and the size would fall to 20. The names are unqualified, so the
// including TU must make them visible to plain lookup before the collector is compiled. Each type
// here also has entries in VEL_VST3_FIELDS.
#define VEL_VST3_STRUCTS(X)                                                                                            \
    X(PFactoryInfo)                                                                                                    \
    X(PClassInfo)                                                                                                      \
    X(PClassInfo2)                                                                                                     \
    X(PClassInfoW)                                                                                                     \
    X(BusInfo)                                                                                                         \
    X(RoutingInfo)                                                                                                     \
    X(ProcessSetup)                                                                                                    \
    X(AudioBusBuffers)                                                                                                 \
    X(Chord)                                                                                                           \
    X(FrameRate)                                                                                                       \
    X(ProcessContext)                                                                                                  \
    X(NoteOnEvent)                                                                                                     \
    X(NoteOffEvent)                                                                                                    \
    X(DataEvent)                                                                                                       \
    X(NoteExpressionTextEvent)                                                                                         \
    X(Event)                                                                                                           \
    X(ProcessData)                                                                                                     \
    X(ParameterInfo)                                                                                                   \
    X(ViewRect)

// Each pair gives a Field record such as "BusInfo.flags", with the struct as parent and the
// member's offset, size and alignment. Because the name travels with the offset, swapping two
// members of the same type, such as inputs and outputs in ProcessData, still shows up although the
// struct's size stays the same. Array members count in full: sizeof covers the whole array, while
// alignof gives the alignment of one element. Members of a union are listed one by one and report
// the same offset. A bit-field cannot be listed, since offsetof and sizeof reject it. Spelling
// must match the declared member exactly, continousTimeSamples included, or the entry does not
// compile.
#define VEL_VST3_FIELDS(X)                                                                                             \
    X(PFactoryInfo, vendor)                                                                                            \
    X(PFactoryInfo, url)                                                                                               \
    X(PFactoryInfo, email)                                                                                             \
    X(PFactoryInfo, flags)                                                                                             \
    X(PClassInfo, cid)                                                                                                 \
    X(PClassInfo, cardinality)                                                                                         \
    X(PClassInfo, category)                                                                                            \
    X(PClassInfo, name)                                                                                                \
    X(PClassInfo2, cid)                                                                                                \
    X(PClassInfo2, cardinality)                                                                                        \
    X(PClassInfo2, category)                                                                                           \
    X(PClassInfo2, name)                                                                                               \
    X(PClassInfo2, classFlags)                                                                                         \
    X(PClassInfo2, subCategories)                                                                                      \
    X(PClassInfo2, vendor)                                                                                             \
    X(PClassInfo2, version)                                                                                            \
    X(PClassInfo2, sdkVersion)                                                                                         \
    X(PClassInfoW, cid)                                                                                                \
    X(PClassInfoW, cardinality)                                                                                        \
    X(PClassInfoW, category)                                                                                           \
    X(PClassInfoW, name)                                                                                               \
    X(PClassInfoW, classFlags)                                                                                         \
    X(PClassInfoW, subCategories)                                                                                      \
    X(PClassInfoW, vendor)                                                                                             \
    X(PClassInfoW, version)                                                                                            \
    X(PClassInfoW, sdkVersion)                                                                                         \
    X(BusInfo, mediaType)                                                                                              \
    X(BusInfo, direction)                                                                                              \
    X(BusInfo, channelCount)                                                                                           \
    X(BusInfo, name)                                                                                                   \
    X(BusInfo, busType)                                                                                                \
    X(BusInfo, flags)                                                                                                  \
    X(RoutingInfo, mediaType)                                                                                          \
    X(RoutingInfo, busIndex)                                                                                           \
    X(RoutingInfo, channel)                                                                                            \
    X(ProcessSetup, processMode)                                                                                       \
    X(ProcessSetup, symbolicSampleSize)                                                                                \
    X(ProcessSetup, maxSamplesPerBlock)                                                                                \
    X(ProcessSetup, sampleRate)                                                                                        \
    X(AudioBusBuffers, numChannels)                                                                                    \
    X(AudioBusBuffers, silenceFlags)                                                                                   \
    X(AudioBusBuffers, channelBuffers32)                                                                               \
    X(AudioBusBuffers, channelBuffers64)                                                                               \
    X(Chord, keyNote)                                                                                                  \
    X(Chord, rootNote)                                                                                                 \
    X(Chord, chordMask)                                                                                                \
    X(FrameRate, framesPerSecond)                                                                                      \
    X(FrameRate, flags)                                                                                                \
    X(ProcessContext, state)                                                                                           \
    X(ProcessContext, sampleRate)                                                                                      \
    X(ProcessContext, projectTimeSamples)                                                                              \
    X(ProcessContext, systemTime)                                                                                      \
    X(ProcessContext, continousTimeSamples)                                                                            \
    X(ProcessContext, projectTimeMusic)                                                                                \
    X(ProcessContext, barPositionMusic)                                                                                \
    X(ProcessContext, cycleStartMusic)                                                                                 \
    X(ProcessContext, cycleEndMusic)                                                                                   \
    X(ProcessContext, tempo)                                                                                           \
    X(ProcessContext, timeSigNumerator)                                                                                \
    X(ProcessContext, timeSigDenominator)                                                                              \
    X(ProcessContext, chord)                                                                                           \
    X(ProcessContext, smpteOffsetSubframes)                                                                            \
    X(ProcessContext, frameRate)                                                                                       \
    X(ProcessContext, samplesToNextClock)                                                                              \
    X(NoteOnEvent, channel)                                                                                            \
    X(NoteOnEvent, pitch)                                                                                              \
    X(NoteOnEvent, tuning)                                                                                             \
    X(NoteOnEvent, velocity)                                                                                           \
    X(NoteOnEvent, length)                                                                                             \
    X(NoteOnEvent, noteId)                                                                                             \
    X(NoteOffEvent, channel)                                                                                           \
    X(NoteOffEvent, pitch)                                                                                             \
    X(NoteOffEvent, velocity)                                                                                          \
    X(NoteOffEvent, noteId)                                                                                            \
    X(NoteOffEvent, tuning)                                                                                            \
    X(DataEvent, size)                                                                                                 \
    X(DataEvent, type)                                                                                                 \
    X(DataEvent, bytes)                                                                                                \
    X(NoteExpressionTextEvent, typeId)                                                                                 \
    X(NoteExpressionTextEvent, noteId)                                                                                 \
    X(NoteExpressionTextEvent, textLen)                                                                                \
    X(NoteExpressionTextEvent, text)                                                                                   \
    X(Event, busIndex)                                                                                                 \
    X(Event, sampleOffset)                                                                                             \
    X(Event, ppqPosition)                                                                                              \
    X(Event, flags)                                                                                                    \
    X(Event, type)                                                                                                     \
    X(Event, noteOn)                                                                                                   \
    X(Event, noteOff)                                                                                                  \
    X(Event, data)                                                                                                     \
    X(Event, noteExpressionText)                                                                                       \
    X(ProcessData, processMode)                                                                                        \
    X(ProcessData, symbolicSampleSize)                                                                                 \
    X(ProcessData, numSamples)                                                                                         \
    X(ProcessData, numInputs)                                                                                          \
    X(ProcessData, numOutputs)                                                                                         \
    X(ProcessData, inputs)                                                                                             \
    X(ProcessData, outputs)                                                                                            \
    X(ProcessData, inputParameterChanges)                                                                              \
    X(ProcessData, outputParameterChanges)                                                                             \
    X(ProcessData, inputEvents)                                                                                        \
    X(ProcessData, outputEvents)                                                                                       \
    X(ProcessData, processContext)                                                                                     \
    X(ParameterInfo, id)                                                                                               \
    X(ParameterInfo, title)                                                                                            \
    X(ParameterInfo, shortTitle)                                                                                       \
    X(ParameterInfo, units)                                                                                            \
    X(ParameterInfo, stepCount)                                                                                        \
    X(ParameterInfo, defaultNormalizedValue)                                                                           \
    X(ParameterInfo, unitId)                                                                                           \
    X(ParameterInfo, flags)                                                                                            \
    X(ViewRect, left)                                                                                                  \
    X(ViewRect, top)                                                                                                   \
    X(ViewRect, right)                                                                                                 \
    X(ViewRect, bottom)

// Each value is converted to long long, so enumerators and integer constants of different types
// fit one record field. The conversion keeps the sign of the source type: a 32-bit signed -1 stays
// -1, while an unsigned 32-bit 0xFFFFFFFF becomes 4294967295, so a constant declared with the
// wrong signedness is visible in the result. A fractional value would be truncated, 0.5 to 0, so
// only whole numbers belong here. The qualified spelling becomes the record name, and nested
// enumerators need their struct in front to be found. These records share AbiKind::Constant with
// the method slots but leave the parent empty.
#define VEL_VST3_CONSTANTS(X)                                                                                          \
    X(kNoInterface)                                                                                                    \
    X(kResultOk)                                                                                                       \
    X(kResultTrue)                                                                                                     \
    X(kResultFalse)                                                                                                    \
    X(kInvalidArgument)                                                                                                \
    X(kNotImplemented)                                                                                                 \
    X(kInternalError)                                                                                                  \
    X(kNotInitialized)                                                                                                 \
    X(kOutOfMemory)                                                                                                    \
    X(IBStream::kIBSeekSet)                                                                                            \
    X(IBStream::kIBSeekCur)                                                                                            \
    X(IBStream::kIBSeekEnd)                                                                                            \
    X(PFactoryInfo::kClassesDiscardable)                                                                               \
    X(PFactoryInfo::kLicenseCheck)                                                                                     \
    X(PFactoryInfo::kComponentNonDiscardable)                                                                          \
    X(PFactoryInfo::kUnicode)                                                                                          \
    X(PClassInfo::kManyInstances)                                                                                      \
    X(kDistributable)                                                                                                  \
    X(kSimpleModeSupported)                                                                                            \
    X(kAudio)                                                                                                          \
    X(kEvent)                                                                                                          \
    X(kInput)                                                                                                          \
    X(kOutput)                                                                                                         \
    X(kMain)                                                                                                           \
    X(kAux)                                                                                                            \
    X(kSimple)                                                                                                         \
    X(kAdvanced)                                                                                                       \
    X(kOfflineProcessing)                                                                                              \
    X(BusInfo::kDefaultActive)                                                                                         \
    X(SpeakerArr::kMono)                                                                                               \
    X(SpeakerArr::kStereo)                                                                                             \
    X(SpeakerArr::k51)                                                                                                 \
    X(kSample32)                                                                                                       \
    X(kSample64)                                                                                                       \
    X(kRealtime)                                                                                                       \
    X(kPrefetch)                                                                                                       \
    X(kOffline)                                                                                                        \
    X(kNoTail)                                                                                                         \
    X(kInfiniteTail)                                                                                                   \
    X(ProcessContext::kPlaying)                                                                                        \
    X(ProcessContext::kCycleActive)                                                                                    \
    X(ProcessContext::kRecording)                                                                                      \
    X(ProcessContext::kSystemTimeValid)                                                                                \
    X(ProcessContext::kProjectTimeMusicValid)                                                                          \
    X(ProcessContext::kTempoValid)                                                                                     \
    X(ProcessContext::kBarPositionValid)                                                                               \
    X(ProcessContext::kCycleValid)                                                                                     \
    X(ProcessContext::kTimeSigValid)                                                                                   \
    X(ProcessContext::kSmpteValid)                                                                                     \
    X(ProcessContext::kClockValid)                                                                                     \
    X(ProcessContext::kContTimeValid)                                                                                  \
    X(ProcessContext::kChordValid)                                                                                     \
    X(Event::kIsLive)                                                                                                  \
    X(Event::kNoteOnEvent)                                                                                             \
    X(Event::kNoteOffEvent)                                                                                            \
    X(Event::kDataEvent)                                                                                               \
    X(IProcessContextRequirements::kNeedSystemTime)                                                                    \
    X(IProcessContextRequirements::kNeedContinousTimeSamples)                                                          \
    X(IProcessContextRequirements::kNeedProjectTimeMusic)                                                              \
    X(IProcessContextRequirements::kNeedBarPositionMusic)                                                              \
    X(IProcessContextRequirements::kNeedCycleMusic)                                                                    \
    X(IProcessContextRequirements::kNeedSamplesToNextClock)                                                            \
    X(IProcessContextRequirements::kNeedTempo)                                                                         \
    X(IProcessContextRequirements::kNeedTimeSignature)                                                                 \
    X(IProcessContextRequirements::kNeedChord)                                                                         \
    X(IProcessContextRequirements::kNeedFrameRate)                                                                     \
    X(IProcessContextRequirements::kNeedTransportState)                                                                \
    X(ParameterInfo::kCanAutomate)                                                                                     \
    X(ParameterInfo::kIsReadOnly)                                                                                      \
    X(ParameterInfo::kIsWrapAround)                                                                                    \
    X(ParameterInfo::kIsList)                                                                                          \
    X(ParameterInfo::kIsHidden)                                                                                        \
    X(ParameterInfo::kIsProgramChange)                                                                                 \
    X(ParameterInfo::kIsBypass)                                                                                        \
    X(kRootUnitId)                                                                                                     \
    X(kReloadComponent)                                                                                                \
    X(kIoChanged)                                                                                                      \
    X(kParamValuesChanged)                                                                                             \
    X(kLatencyChanged)                                                                                                 \
    X(kParamTitlesChanged)                                                                                             \
    X(kMidiCCAssignmentChanged)                                                                                        \
    X(kNoteExpressionChanged)                                                                                          \
    X(kIoTitlesChanged)                                                                                                \
    X(kPrefetchableSupportChanged)                                                                                     \
    X(kRoutingInfoChanged)

// VEL_ADD_STRING builds a std::string from a plain character pointer, so the text is copied up to
// its first null byte and the pointer must not be null. A literal "ab\0cd" would be stored as
// "ab"; binary data needs an explicit length, as the interface ids have. A UTF-16 string cannot go
// here because std::string has no conversion from it. The record name is the spelling in this list
// even if the entry is itself a macro, since # takes its argument unexpanded, while the value uses
// the expansion. Both platform type names sit outside the _WIN32 split, so both must be declared
// on every target.
#define VEL_VST3_STRINGS(X)                                                                                            \
    X(kVstAudioEffectClass)                                                                                            \
    X(kVstComponentControllerClass)                                                                                    \
    X(kVstVersionString)                                                                                               \
    X(kPlatformTypeHWND)                                                                                               \
    X(kPlatformTypeX11EmbedWindowID)                                                                                   \
    X(ViewType::kEditor)
