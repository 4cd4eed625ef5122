// The VST3 base types, FUnknown, IBStream, IPluginBase and the plug-in factories, declared from
// the published interface definitions. Interfaces are abstract classes without a virtual
// destructor, so their vtables hold exactly the listed methods in the listed order.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(_WIN32) && !defined(_WIN64)
// The calling convention matters on 32-bit Windows, where host and plug-in must agree on who
// clears the stack. 64-bit Windows has a single convention for such calls, so the macro is empty
// there.
#define VST3_API __stdcall
#else
#define VST3_API
#endif

namespace vel::vst3 {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TSize = int64_t;
using tresult = int32_t;
using TBool = uint8_t;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using FIDString = const char8*;
using String128 = TChar[128];
using TUID = char[16];

// Result codes: Windows uses the COM values, the other systems small numbers.
#ifdef _WIN32
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002L);
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
// Not an error code but a plain "no". As success is 0, a result must be compared with a named code
// and not used as a bool.
constexpr tresult kResultFalse = 1;
// The literal is too large for a signed 32-bit number; the cast keeps its bits and makes it
// negative, as COM failures are.
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057L);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001L);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005L);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFL);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000EL);
#else
// The one negative code on these systems. A test for less than 0, enough for the errors on
// Windows, would here take kInvalidArgument (2) for a success.
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultTrue = kResultOk;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif

// A 16-byte interface or class id made of four 32-bit words. Windows lays the first two words
// out as a COM GUID (little-endian parts); the other systems store all four big-endian.
struct Uid {
    // Raw bytes without a terminator, which may contain zeros, so string functions don't work on
    // them.
    char bytes[16];

    // Being constexpr, it lets the interface ids below be constants that need no set-up at load
    // time.
    static constexpr Uid make(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
    {
        Uid u{};
#ifdef _WIN32
        // The first word is stored lowest byte first, the second as two 16-bit halves, each lowest
        // byte first: 0x01234567 and 0x89ABCDEF become 67 45 23 01 and AB 89 EF CD.
        u.bytes[0] = static_cast<char>(l1 & 0xFF);
        u.bytes[1] = static_cast<char>((l1 >> 8) & 0xFF);
        u.bytes[2] = static_cast<char>((l1 >> 16) & 0xFF);
        u.bytes[3] = static_cast<char>((l1 >> 24) & 0xFF);
        u.bytes[4] = static_cast<char>((l2 >> 16) & 0xFF);
        u.bytes[5] = static_cast<char>((l2 >> 24) & 0xFF);
        u.bytes[6] = static_cast<char>(l2 & 0xFF);
        u.bytes[7] = static_cast<char>((l2 >> 8) & 0xFF);
#else
        // Highest byte first: 0x01234567 becomes 01 23 45 67.
        for (int i = 0; i < 4; ++i) {
            u.bytes[i] = static_cast<char>((l1 >> (24 - 8 * i)) & 0xFF);
            u.bytes[4 + i] = static_cast<char>((l2 >> (24 - 8 * i)) & 0xFF);
        }
#endif
        // The last two words have the same layout on both kinds of system.
        for (int i = 0; i < 4; ++i) {
            u.bytes[8 + i] = static_cast<char>((l3 >> (24 - 8 * i)) & 0xFF);
            u.bytes[12 + i] = static_cast<char>((l4 >> (24 - 8 * i)) & 0xFF);
        }
        return u;
    }
    // Null compares as unequal; other pointers must lead to 16 readable bytes.
    bool equals(const void* other) const { return other && std::memcmp(bytes, other, 16) == 0; }
};

// The root of the interfaces here, so these three methods fill the first three vtable slots of
// each of them. By the COM rule, a successful queryInterface adds a reference that the caller must
// release.
class FUnknown {
public:
    virtual tresult VST3_API queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 VST3_API addRef() = 0;
    virtual uint32 VST3_API release() = 0;
    // Static, so it takes no room in the object or vtable. Each derived interface declares its own
    // iid, which hides this one; without it, the name would silently give the parent's id.
    static constexpr Uid iid = Uid::make(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

class IBStream : public FUnknown {
public:
    // The fixed int32 type matches the mode parameter of seek.
    enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur, kIBSeekEnd };
    // The count really moved comes back through the last pointer, apart from the result code.
    virtual tresult VST3_API read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult VST3_API write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult VST3_API seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult VST3_API tell(int64* pos) = 0;
    static constexpr Uid iid = Uid::make(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};

class IPluginBase : public FUnknown {
public:
    // Paired with terminate, which ends what this began.
    virtual tresult VST3_API initialize(FUnknown* context) = 0;
    virtual tresult VST3_API terminate() = 0;
    static constexpr Uid iid = Uid::make(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

// Filled on one side of the module boundary and read on the other, so field order and sizes are
// fixed: 64 + 256 + 128 + 4 = 452 bytes without padding. A text needs its terminator inside the
// array, which leaves 63 characters for the vendor.
struct PFactoryInfo {
    // Bits to be combined with or; 1 << 2 has no name here.
    enum FactoryFlags : int32 {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4
    };
    enum { kURLSize = 256, kEmailSize = 128, kNameSize = 64 };
    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;
};

struct PClassInfo {
    enum ClassCardinality : int32 { kManyInstances = 0x7FFFFFFF };
    enum { kCategorySize = 32, kNameSize = 64 };
    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
};

// Starts with the same four fields as PClassInfo and adds the rest behind them.
struct PClassInfo2 {
    enum { kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128 };
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};

// Name, vendor and versions are UTF-16 here, while both category texts stay 8-bit. The sizes count
// characters, so name takes 128 bytes and can't be filled with a byte copy from PClassInfo2.
struct PClassInfoW {
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[PClassInfo2::kSubCategoriesSize];
    char16 vendor[PClassInfo2::kVendorSize];
    char16 version[PClassInfo2::kVersionSize];
    char16 sdkVersion[PClassInfo2::kVersionSize];
};

class IPluginFactory : public FUnknown {
public:
    virtual tresult VST3_API getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 VST3_API countClasses() = 0;
    // Valid indices run from 0 to countClasses() - 1.
    virtual tresult VST3_API getClassInfo(int32 index, PClassInfo* info) = 0;
    // Despite their string type, both ids point to 16 raw bytes and are compared as Uid::equals
    // does.
    virtual tresult VST3_API createInstance(FIDString cid, FIDString iid, void** obj) = 0;
    static constexpr Uid iid = Uid::make(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

// Extends the parent's vtable at its end, so code that knows just IPluginFactory can use the same
// pointer.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult VST3_API getClassInfo2(int32 index, PClassInfo2* info) = 0;
    static constexpr Uid iid = Uid::make(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult VST3_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult VST3_API setHostContext(FUnknown* context) = 0;
    static constexpr Uid iid = Uid::make(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
};

// The host's application object, handed to initialize().
class IHostApplication : public FUnknown {
public:
    // The caller provides room for 128 UTF-16 units, terminator included.
    virtual tresult VST3_API getName(String128 name) = 0;
    // The ids aren't const here, so a caller has to copy a constant Uid into a writable array
    // first.
    virtual tresult VST3_API createInstance(TUID cid, TUID iid, void** obj) = 0;
    static constexpr Uid iid = Uid::make(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

// Compared as text in the category field. The longer name below needs 27 bytes with its
// terminator, within the 32 there.
constexpr const char8 kVstAudioEffectClass[] = "Audio Module Class";
constexpr const char8 kVstComponentControllerClass[] = "Component Controller Class";
// The interface version our declarations follow, reported as the classes' SDK version.
constexpr const char8 kVstVersionString[] = "VST 3.7.2";

// Bits for the classFlags field; both together give 3.
enum ComponentFlags : uint32 { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

} // namespace vel::vst3
