// Names checked against the reference CLAP headers. Plain macros only: this file is shared by the
// reference TU, our TU and the C TU, none of which may see the other declarations.
#pragma once

// Every record the reference copy also defines.
#define VEL_CLAP_STRUCTS(X)                                                                                            \
    X(clap_version_t)                                                                                                  \
    X(clap_plugin_entry_t)                                                                                             \
    X(clap_plugin_factory_t)                                                                                           \
    X(clap_plugin_descriptor_t)                                                                                        \
    X(clap_plugin_t)                                                                                                   \
    X(clap_host_t)                                                                                                     \
    X(clap_event_header_t)                                                                                             \
    X(clap_event_note_t)                                                                                               \
    X(clap_event_note_expression_t)                                                                                    \
    X(clap_event_param_value_t)                                                                                        \
    X(clap_event_param_mod_t)                                                                                          \
    X(clap_event_param_gesture_t)                                                                                      \
    X(clap_event_transport_t)                                                                                          \
    X(clap_event_midi_t)                                                                                               \
    X(clap_event_midi_sysex_t)                                                                                         \
    X(clap_event_midi2_t)                                                                                              \
    X(clap_input_events_t)                                                                                             \
    X(clap_output_events_t)                                                                                            \
    X(clap_audio_buffer_t)                                                                                             \
    X(clap_process_t)                                                                                                  \
    X(clap_istream_t)                                                                                                  \
    X(clap_ostream_t)                                                                                                  \
    X(clap_audio_port_info_t)                                                                                          \
    X(clap_plugin_audio_ports_t)                                                                                       \
    X(clap_host_audio_ports_t)                                                                                         \
    X(clap_note_port_info_t)                                                                                           \
    X(clap_plugin_note_ports_t)                                                                                        \
    X(clap_host_note_ports_t)                                                                                          \
    X(clap_plugin_latency_t)                                                                                           \
    X(clap_host_latency_t)                                                                                             \
    X(clap_param_info_t)                                                                                               \
    X(clap_plugin_params_t)                                                                                            \
    X(clap_host_params_t)                                                                                              \
    X(clap_plugin_state_t)                                                                                             \
    X(clap_host_state_t)                                                                                               \
    X(clap_window_t)                                                                                                   \
    X(clap_gui_resize_hints_t)                                                                                         \
    X(clap_plugin_gui_t)                                                                                               \
    X(clap_host_gui_t)                                                                                                 \
    X(clap_plugin_timer_support_t)                                                                                     \
    X(clap_host_timer_support_t)                                                                                       \
    X(clap_host_thread_check_t)

// Every field of those records.
#define VEL_CLAP_FIELDS(X)                                                                                             \
    X(clap_version_t, major)                                                                                           \
    X(clap_version_t, minor)                                                                                           \
    X(clap_version_t, revision)                                                                                        \
    X(clap_plugin_entry_t, clap_version)                                                                               \
    X(clap_plugin_entry_t, init)                                                                                       \
    X(clap_plugin_entry_t, deinit)                                                                                     \
    X(clap_plugin_entry_t, get_factory)                                                                                \
    X(clap_plugin_factory_t, get_plugin_count)                                                                         \
    X(clap_plugin_factory_t, get_plugin_descriptor)                                                                    \
    X(clap_plugin_factory_t, create_plugin)                                                                            \
    X(clap_plugin_descriptor_t, clap_version)                                                                          \
    X(clap_plugin_descriptor_t, id)                                                                                    \
    X(clap_plugin_descriptor_t, name)                                                                                  \
    X(clap_plugin_descriptor_t, vendor)                                                                                \
    X(clap_plugin_descriptor_t, url)                                                                                   \
    X(clap_plugin_descriptor_t, manual_url)                                                                            \
    X(clap_plugin_descriptor_t, support_url)                                                                           \
    X(clap_plugin_descriptor_t, version)                                                                               \
    X(clap_plugin_descriptor_t, description)                                                                           \
    X(clap_plugin_descriptor_t, features)                                                                              \
    X(clap_plugin_t, desc)                                                                                             \
    X(clap_plugin_t, plugin_data)                                                                                      \
    X(clap_plugin_t, init)                                                                                             \
    X(clap_plugin_t, destroy)                                                                                          \
    X(clap_plugin_t, activate)                                                                                         \
    X(clap_plugin_t, deactivate)                                                                                       \
    X(clap_plugin_t, start_processing)                                                                                 \
    X(clap_plugin_t, stop_processing)                                                                                  \
    X(clap_plugin_t, reset)                                                                                            \
    X(clap_plugin_t, process)                                                                                          \
    X(clap_plugin_t, get_extension)                                                                                    \
    X(clap_plugin_t, on_main_thread)                                                                                   \
    X(clap_host_t, clap_version)                                                                                       \
    X(clap_host_t, host_data)                                                                                          \
    X(clap_host_t, name)                                                                                               \
    X(clap_host_t, vendor)                                                                                             \
    X(clap_host_t, url)                                                                                                \
    X(clap_host_t, version)                                                                                            \
    X(clap_host_t, get_extension)                                                                                      \
    X(clap_host_t, request_restart)                                                                                    \
    X(clap_host_t, request_process)                                                                                    \
    X(clap_host_t, request_callback)                                                                                   \
    X(clap_event_header_t, size)                                                                                       \
    X(clap_event_header_t, time)                                                                                       \
    X(clap_event_header_t, space_id)                                                                                   \
    X(clap_event_header_t, type)                                                                                       \
    X(clap_event_header_t, flags)                                                                                      \
    X(clap_event_note_t, header)                                                                                       \
    X(clap_event_note_t, note_id)                                                                                      \
    X(clap_event_note_t, port_index)                                                                                   \
    X(clap_event_note_t, channel)                                                                                      \
    X(clap_event_note_t, key)                                                                                          \
    X(clap_event_note_t, velocity)                                                                                     \
    X(clap_event_note_expression_t, header)                                                                            \
    X(clap_event_note_expression_t, expression_id)                                                                     \
    X(clap_event_note_expression_t, note_id)                                                                           \
    X(clap_event_note_expression_t, port_index)                                                                        \
    X(clap_event_note_expression_t, channel)                                                                           \
    X(clap_event_note_expression_t, key)                                                                               \
    X(clap_event_note_expression_t, value)                                                                             \
    X(clap_event_param_value_t, header)                                                                                \
    X(clap_event_param_value_t, param_id)                                                                              \
    X(clap_event_param_value_t, cookie)                                                                                \
    X(clap_event_param_value_t, note_id)                                                                               \
    X(clap_event_param_value_t, port_index)                                                                            \
    X(clap_event_param_value_t, channel)                                                                               \
    X(clap_event_param_value_t, key)                                                                                   \
    X(clap_event_param_value_t, value)                                                                                 \
    X(clap_event_param_mod_t, header)                                                                                  \
    X(clap_event_param_mod_t, param_id)                                                                                \
    X(clap_event_param_mod_t, cookie)                                                                                  \
    X(clap_event_param_mod_t, note_id)                                                                                 \
    X(clap_event_param_mod_t, port_index)                                                                              \
    X(clap_event_param_mod_t, channel)                                                                                 \
    X(clap_event_param_mod_t, key)                                                                                     \
    X(clap_event_param_mod_t, amount)                                                                                  \
    X(clap_event_param_gesture_t, header)                                                                              \
    X(clap_event_param_gesture_t, param_id)                                                                            \
    X(clap_event_transport_t, header)                                                                                  \
    X(clap_event_transport_t, flags)                                                                                   \
    X(clap_event_transport_t, song_pos_beats)                                                                          \
    X(clap_event_transport_t, song_pos_seconds)                                                                        \
    X(clap_event_transport_t, tempo)                                                                                   \
    X(clap_event_transport_t, tempo_inc)                                                                               \
    X(clap_event_transport_t, loop_start_beats)                                                                        \
    X(clap_event_transport_t, loop_end_beats)                                                                          \
    X(clap_event_transport_t, loop_start_seconds)                                                                      \
    X(clap_event_transport_t, loop_end_seconds)                                                                        \
    X(clap_event_transport_t, bar_start)                                                                               \
    X(clap_event_transport_t, bar_number)                                                                              \
    X(clap_event_transport_t, tsig_num)                                                                                \
    X(clap_event_transport_t, tsig_denom)                                                                              \
    X(clap_event_midi_t, header)                                                                                       \
    X(clap_event_midi_t, port_index)                                                                                   \
    X(clap_event_midi_t, data)                                                                                         \
    X(clap_event_midi_sysex_t, header)                                                                                 \
    X(clap_event_midi_sysex_t, port_index)                                                                             \
    X(clap_event_midi_sysex_t, buffer)                                                                                 \
    X(clap_event_midi_sysex_t, size)                                                                                   \
    X(clap_event_midi2_t, header)                                                                                      \
    X(clap_event_midi2_t, port_index)                                                                                  \
    X(clap_event_midi2_t, data)                                                                                        \
    X(clap_input_events_t, ctx)                                                                                        \
    X(clap_input_events_t, size)                                                                                       \
    X(clap_input_events_t, get)                                                                                        \
    X(clap_output_events_t, ctx)                                                                                       \
    X(clap_output_events_t, try_push)                                                                                  \
    X(clap_audio_buffer_t, data32)                                                                                     \
    X(clap_audio_buffer_t, data64)                                                                                     \
    X(clap_audio_buffer_t, channel_count)                                                                              \
    X(clap_audio_buffer_t, latency)                                                                                    \
    X(clap_audio_buffer_t, constant_mask)                                                                              \
    X(clap_process_t, steady_time)                                                                                     \
    X(clap_process_t, frames_count)                                                                                    \
    X(clap_process_t, transport)                                                                                       \
    X(clap_process_t, audio_inputs)                                                                                    \
    X(clap_process_t, audio_outputs)                                                                                   \
    X(clap_process_t, audio_inputs_count)                                                                              \
    X(clap_process_t, audio_outputs_count)                                                                             \
    X(clap_process_t, in_events)                                                                                       \
    X(clap_process_t, out_events)                                                                                      \
    X(clap_istream_t, ctx)                                                                                             \
    X(clap_istream_t, read)                                                                                            \
    X(clap_ostream_t, ctx)                                                                                             \
    X(clap_ostream_t, write)                                                                                           \
    X(clap_audio_port_info_t, id)                                                                                      \
    X(clap_audio_port_info_t, name)                                                                                    \
    X(clap_audio_port_info_t, flags)                                                                                   \
    X(clap_audio_port_info_t, channel_count)                                                                           \
    X(clap_audio_port_info_t, port_type)                                                                               \
    X(clap_audio_port_info_t, in_place_pair)                                                                           \
    X(clap_plugin_audio_ports_t, count)                                                                                \
    X(clap_plugin_audio_ports_t, get)                                                                                  \
    X(clap_host_audio_ports_t, is_rescan_flag_supported)                                                               \
    X(clap_host_audio_ports_t, rescan)                                                                                 \
    X(clap_note_port_info_t, id)                                                                                       \
    X(clap_note_port_info_t, supported_dialects)                                                                       \
    X(clap_note_port_info_t, preferred_dialect)                                                                        \
    X(clap_note_port_info_t, name)                                                                                     \
    X(clap_plugin_note_ports_t, count)                                                                                 \
    X(clap_plugin_note_ports_t, get)                                                                                   \
    X(clap_host_note_ports_t, supported_dialects)                                                                      \
    X(clap_host_note_ports_t, rescan)                                                                                  \
    X(clap_plugin_latency_t, get)                                                                                      \
    X(clap_host_latency_t, changed)                                                                                    \
    X(clap_param_info_t, id)                                                                                           \
    X(clap_param_info_t, flags)                                                                                        \
    X(clap_param_info_t, cookie)                                                                                       \
    X(clap_param_info_t, name)                                                                                         \
    X(clap_param_info_t, module)                                                                                       \
    X(clap_param_info_t, min_value)                                                                                    \
    X(clap_param_info_t, max_value)                                                                                    \
    X(clap_param_info_t, default_value)                                                                                \
    X(clap_plugin_params_t, count)                                                                                     \
    X(clap_plugin_params_t, get_info)                                                                                  \
    X(clap_plugin_params_t, get_value)                                                                                 \
    X(clap_plugin_params_t, value_to_text)                                                                             \
    X(clap_plugin_params_t, text_to_value)                                                                             \
    X(clap_plugin_params_t, flush)                                                                                     \
    X(clap_host_params_t, rescan)                                                                                      \
    X(clap_host_params_t, clear)                                                                                       \
    X(clap_host_params_t, request_flush)                                                                               \
    X(clap_plugin_state_t, save)                                                                                       \
    X(clap_plugin_state_t, load)                                                                                       \
    X(clap_host_state_t, mark_dirty)                                                                                   \
    X(clap_window_t, api)                                                                                              \
    X(clap_window_t, cocoa)                                                                                            \
    X(clap_window_t, x11)                                                                                              \
    X(clap_window_t, win32)                                                                                            \
    X(clap_window_t, ptr)                                                                                              \
    X(clap_gui_resize_hints_t, can_resize_horizontally)                                                                \
    X(clap_gui_resize_hints_t, can_resize_vertically)                                                                  \
    X(clap_gui_resize_hints_t, preserve_aspect_ratio)                                                                  \
    X(clap_gui_resize_hints_t, aspect_ratio_width)                                                                     \
    X(clap_gui_resize_hints_t, aspect_ratio_height)                                                                    \
    X(clap_plugin_gui_t, is_api_supported)                                                                             \
    X(clap_plugin_gui_t, get_preferred_api)                                                                            \
    X(clap_plugin_gui_t, create)                                                                                       \
    X(clap_plugin_gui_t, destroy)                                                                                      \
    X(clap_plugin_gui_t, set_scale)                                                                                    \
    X(clap_plugin_gui_t, get_size)                                                                                     \
    X(clap_plugin_gui_t, can_resize)                                                                                   \
    X(clap_plugin_gui_t, get_resize_hints)                                                                             \
    X(clap_plugin_gui_t, adjust_size)                                                                                  \
    X(clap_plugin_gui_t, set_size)                                                                                     \
    X(clap_plugin_gui_t, set_parent)                                                                                   \
    X(clap_plugin_gui_t, set_transient)                                                                                \
    X(clap_plugin_gui_t, suggest_title)                                                                                \
    X(clap_plugin_gui_t, show)                                                                                         \
    X(clap_plugin_gui_t, hide)                                                                                         \
    X(clap_host_gui_t, resize_hints_changed)                                                                           \
    X(clap_host_gui_t, request_resize)                                                                                 \
    X(clap_host_gui_t, request_show)                                                                                   \
    X(clap_host_gui_t, request_hide)                                                                                   \
    X(clap_host_gui_t, closed)                                                                                         \
    X(clap_plugin_timer_support_t, on_timer)                                                                           \
    X(clap_host_timer_support_t, register_timer)                                                                       \
    X(clap_host_timer_support_t, unregister_timer)                                                                     \
    X(clap_host_thread_check_t, is_main_thread)                                                                        \
    X(clap_host_thread_check_t, is_audio_thread)

// Integer constants the reference copy also defines. The minor and revision numbers are left
// out: the reference is an older 1.x release.
#define VEL_CLAP_CONSTANTS(X)                                                                                          \
    X(CLAP_VERSION_MAJOR)                                                                                              \
    X(CLAP_INVALID_ID)                                                                                                 \
    X(CLAP_NAME_SIZE)                                                                                                  \
    X(CLAP_PATH_SIZE)                                                                                                  \
    X(CLAP_BEATTIME_FACTOR)                                                                                            \
    X(CLAP_SECTIME_FACTOR)                                                                                             \
    X(CLAP_CORE_EVENT_SPACE_ID)                                                                                        \
    X(CLAP_EVENT_IS_LIVE)                                                                                              \
    X(CLAP_EVENT_DONT_RECORD)                                                                                          \
    X(CLAP_EVENT_NOTE_ON)                                                                                              \
    X(CLAP_EVENT_NOTE_OFF)                                                                                             \
    X(CLAP_EVENT_NOTE_CHOKE)                                                                                           \
    X(CLAP_EVENT_NOTE_END)                                                                                             \
    X(CLAP_EVENT_NOTE_EXPRESSION)                                                                                      \
    X(CLAP_EVENT_PARAM_VALUE)                                                                                          \
    X(CLAP_EVENT_PARAM_MOD)                                                                                            \
    X(CLAP_EVENT_PARAM_GESTURE_BEGIN)                                                                                  \
    X(CLAP_EVENT_PARAM_GESTURE_END)                                                                                    \
    X(CLAP_EVENT_TRANSPORT)                                                                                            \
    X(CLAP_EVENT_MIDI)                                                                                                 \
    X(CLAP_EVENT_MIDI_SYSEX)                                                                                           \
    X(CLAP_EVENT_MIDI2)                                                                                                \
    X(CLAP_NOTE_EXPRESSION_VOLUME)                                                                                     \
    X(CLAP_NOTE_EXPRESSION_PAN)                                                                                        \
    X(CLAP_NOTE_EXPRESSION_TUNING)                                                                                     \
    X(CLAP_NOTE_EXPRESSION_VIBRATO)                                                                                    \
    X(CLAP_NOTE_EXPRESSION_EXPRESSION)                                                                                 \
    X(CLAP_NOTE_EXPRESSION_BRIGHTNESS)                                                                                 \
    X(CLAP_NOTE_EXPRESSION_PRESSURE)                                                                                   \
    X(CLAP_TRANSPORT_HAS_TEMPO)                                                                                        \
    X(CLAP_TRANSPORT_HAS_BEATS_TIMELINE)                                                                               \
    X(CLAP_TRANSPORT_HAS_SECONDS_TIMELINE)                                                                             \
    X(CLAP_TRANSPORT_HAS_TIME_SIGNATURE)                                                                               \
    X(CLAP_TRANSPORT_IS_PLAYING)                                                                                       \
    X(CLAP_TRANSPORT_IS_RECORDING)                                                                                     \
    X(CLAP_TRANSPORT_IS_LOOP_ACTIVE)                                                                                   \
    X(CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL)                                                                               \
    X(CLAP_PROCESS_ERROR)                                                                                              \
    X(CLAP_PROCESS_CONTINUE)                                                                                           \
    X(CLAP_PROCESS_CONTINUE_IF_NOT_QUIET)                                                                              \
    X(CLAP_PROCESS_TAIL)                                                                                               \
    X(CLAP_PROCESS_SLEEP)                                                                                              \
    X(CLAP_AUDIO_PORT_IS_MAIN)                                                                                         \
    X(CLAP_AUDIO_PORT_SUPPORTS_64BITS)                                                                                 \
    X(CLAP_AUDIO_PORT_PREFERS_64BITS)                                                                                  \
    X(CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE)                                                                     \
    X(CLAP_AUDIO_PORTS_RESCAN_NAMES)                                                                                   \
    X(CLAP_AUDIO_PORTS_RESCAN_FLAGS)                                                                                   \
    X(CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT)                                                                           \
    X(CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE)                                                                               \
    X(CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR)                                                                           \
    X(CLAP_AUDIO_PORTS_RESCAN_LIST)                                                                                    \
    X(CLAP_NOTE_DIALECT_CLAP)                                                                                          \
    X(CLAP_NOTE_DIALECT_MIDI)                                                                                          \
    X(CLAP_NOTE_DIALECT_MIDI_MPE)                                                                                      \
    X(CLAP_NOTE_DIALECT_MIDI2)                                                                                         \
    X(CLAP_NOTE_PORTS_RESCAN_ALL)                                                                                      \
    X(CLAP_NOTE_PORTS_RESCAN_NAMES)                                                                                    \
    X(CLAP_PARAM_IS_STEPPED)                                                                                           \
    X(CLAP_PARAM_IS_PERIODIC)                                                                                          \
    X(CLAP_PARAM_IS_HIDDEN)                                                                                            \
    X(CLAP_PARAM_IS_READONLY)                                                                                          \
    X(CLAP_PARAM_IS_BYPASS)                                                                                            \
    X(CLAP_PARAM_IS_AUTOMATABLE)                                                                                       \
    X(CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID)                                                                           \
    X(CLAP_PARAM_IS_AUTOMATABLE_PER_KEY)                                                                               \
    X(CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL)                                                                           \
    X(CLAP_PARAM_IS_AUTOMATABLE_PER_PORT)                                                                              \
    X(CLAP_PARAM_IS_MODULATABLE)                                                                                       \
    X(CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID)                                                                           \
    X(CLAP_PARAM_IS_MODULATABLE_PER_KEY)                                                                               \
    X(CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL)                                                                           \
    X(CLAP_PARAM_IS_MODULATABLE_PER_PORT)                                                                              \
    X(CLAP_PARAM_REQUIRES_PROCESS)                                                                                     \
    X(CLAP_PARAM_RESCAN_VALUES)                                                                                        \
    X(CLAP_PARAM_RESCAN_TEXT)                                                                                          \
    X(CLAP_PARAM_RESCAN_INFO)                                                                                          \
    X(CLAP_PARAM_RESCAN_ALL)                                                                                           \
    X(CLAP_PARAM_CLEAR_ALL)                                                                                            \
    X(CLAP_PARAM_CLEAR_AUTOMATIONS)                                                                                    \
    X(CLAP_PARAM_CLEAR_MODULATIONS)

// Id and name strings the reference copy also defines.
#define VEL_CLAP_STRINGS(X)                                                                                            \
    X(CLAP_PLUGIN_FACTORY_ID)                                                                                          \
    X(CLAP_EXT_AUDIO_PORTS)                                                                                            \
    X(CLAP_PORT_MONO)                                                                                                  \
    X(CLAP_PORT_STEREO)                                                                                                \
    X(CLAP_EXT_NOTE_PORTS)                                                                                             \
    X(CLAP_EXT_LATENCY)                                                                                                \
    X(CLAP_EXT_PARAMS)                                                                                                 \
    X(CLAP_EXT_STATE)                                                                                                  \
    X(CLAP_EXT_GUI)                                                                                                    \
    X(CLAP_WINDOW_API_WIN32)                                                                                           \
    X(CLAP_WINDOW_API_COCOA)                                                                                           \
    X(CLAP_WINDOW_API_X11)                                                                                             \
    X(CLAP_WINDOW_API_WAYLAND)                                                                                         \
    X(CLAP_EXT_TIMER_SUPPORT)                                                                                          \
    X(CLAP_EXT_THREAD_CHECK)                                                                                           \
    X(CLAP_PLUGIN_FEATURE_INSTRUMENT)                                                                                  \
    X(CLAP_PLUGIN_FEATURE_AUDIO_EFFECT)                                                                                \
    X(CLAP_PLUGIN_FEATURE_NOTE_EFFECT)                                                                                 \
    X(CLAP_PLUGIN_FEATURE_ANALYZER)                                                                                    \
    X(CLAP_PLUGIN_FEATURE_SYNTHESIZER)                                                                                 \
    X(CLAP_PLUGIN_FEATURE_SAMPLER)                                                                                     \
    X(CLAP_PLUGIN_FEATURE_DRUM)                                                                                        \
    X(CLAP_PLUGIN_FEATURE_DRUM_MACHINE)                                                                                \
    X(CLAP_PLUGIN_FEATURE_FILTER)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_PHASER)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_EQUALIZER)                                                                                   \
    X(CLAP_PLUGIN_FEATURE_DEESSER)                                                                                     \
    X(CLAP_PLUGIN_FEATURE_PHASE_VOCODER)                                                                               \
    X(CLAP_PLUGIN_FEATURE_GRANULAR)                                                                                    \
    X(CLAP_PLUGIN_FEATURE_FREQUENCY_SHIFTER)                                                                           \
    X(CLAP_PLUGIN_FEATURE_PITCH_SHIFTER)                                                                               \
    X(CLAP_PLUGIN_FEATURE_DISTORTION)                                                                                  \
    X(CLAP_PLUGIN_FEATURE_TRANSIENT_SHAPER)                                                                            \
    X(CLAP_PLUGIN_FEATURE_COMPRESSOR)                                                                                  \
    X(CLAP_PLUGIN_FEATURE_LIMITER)                                                                                     \
    X(CLAP_PLUGIN_FEATURE_FLANGER)                                                                                     \
    X(CLAP_PLUGIN_FEATURE_CHORUS)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_DELAY)                                                                                       \
    X(CLAP_PLUGIN_FEATURE_REVERB)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_TREMOLO)                                                                                     \
    X(CLAP_PLUGIN_FEATURE_GLITCH)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_UTILITY)                                                                                     \
    X(CLAP_PLUGIN_FEATURE_PITCH_CORRECTION)                                                                            \
    X(CLAP_PLUGIN_FEATURE_RESTORATION)                                                                                 \
    X(CLAP_PLUGIN_FEATURE_MULTI_EFFECTS)                                                                               \
    X(CLAP_PLUGIN_FEATURE_MIXING)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_MASTERING)                                                                                   \
    X(CLAP_PLUGIN_FEATURE_MONO)                                                                                        \
    X(CLAP_PLUGIN_FEATURE_STEREO)                                                                                      \
    X(CLAP_PLUGIN_FEATURE_SURROUND)                                                                                    \
    X(CLAP_PLUGIN_FEATURE_AMBISONIC)
