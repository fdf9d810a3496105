// Messages from outside the program. Any program on the desktop can post or send any message to any of the layer's
// windows, with any parameters. Windows copies the pointed-to data of a few system messages into the receiving
// process; for every other message a pointer from another process is just a number. So:
// - a posted message never carries a pointer the program could use (the program posts none, and Windows copies
//   nothing for posted messages): the thread's WH_GETMESSAGE hook turns every posted message that carries one
//   into WM_NULL before any message loop (the layer's, a message box's, the move and size loop) dispatches it;
// - a message sent from another thread that only the window's own thread can mean (creation, destruction,
//   notifications of child controls, fonts, the configuration of a common control) is dropped;
// - a pointer in another sent message is used only when it points to committed, private memory of the program
//   that is readable (and writable, where the window writes) for the size of what it points to.
#include "platform/win32/WindowLayer.h"

#include <commctrl.h>

#include <cstddef>
#include <cstdint>

namespace quorix::layer {
namespace {

bool& HandlingMessageFromOutside() {
    static bool handling = false; // the layer's windows all belong to one thread
    return handling;
}

UniqueHook& PostedMessageHook() {
    static UniqueHook hook;
    return hook;
}

enum class Access { Read, Write };

// A pointer parameter of a message: where it points and what the window does there.
struct PointerUse {
    const void* pointer = nullptr;
    std::size_t size = 0;
    Access access = Access::Read;
    bool text = false;         // a string ending in a null character (size: its least size)
    bool nullIsNoData = false; // a null pointer means "no data" to the window
};

enum class Family { Other, Edit, Button, UpDown, StatusBar, Tooltip, ComboBox, ComboList };

Family FamilyOf(HWND window) {
    wchar_t name[32] = {};
    if (!window || GetClassNameW(window, name, 32) == 0) {
        return Family::Other;
    }
    if (lstrcmpiW(name, WC_EDITW) == 0) {
        return Family::Edit;
    }
    if (lstrcmpiW(name, WC_BUTTONW) == 0) {
        return Family::Button;
    }
    if (lstrcmpiW(name, UPDOWN_CLASSW) == 0) {
        return Family::UpDown;
    }
    if (lstrcmpiW(name, STATUSCLASSNAMEW) == 0) {
        return Family::StatusBar;
    }
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) {
        return Family::Tooltip;
    }
    if (lstrcmpiW(name, WC_COMBOBOXW) == 0) {
        return Family::ComboBox;
    }
    if (lstrcmpiW(name, L"ComboLBox") == 0) { // the list a drop-down list opens
        return Family::ComboList;
    }
    return Family::Other;
}

// `count` items of `size` bytes; the largest size when that does not fit (no memory has it).
std::size_t Times(std::uintptr_t count, std::size_t size) {
    return count > SIZE_MAX / size ? SIZE_MAX : count * size;
}

const void* AsPointer(std::uintptr_t value) {
    return reinterpret_cast<const void*>(value);
}

PointerUse In(LPARAM at, std::size_t size, bool nullIsNoData = false) {
    return {AsPointer(static_cast<std::uintptr_t>(at)), size, Access::Read, false, nullIsNoData};
}
PointerUse Out(std::uintptr_t at, std::size_t size, bool nullIsNoData = false) {
    return {AsPointer(at), size, Access::Write, false, nullIsNoData};
}
PointerUse Text(LPARAM at, bool nullIsNoData = false) {
    return {AsPointer(static_cast<std::uintptr_t>(at)), sizeof(wchar_t), Access::Read, true, nullIsNoData};
}

// Messages that only the window's own thread sends with meaning: Windows creates and destroys windows on their
// own thread, child controls notify their parent on it, a font handle means something only in the process that
// made it, and the layer alone configures its common controls.
bool OnlyFromOwnThread(Family family, UINT message) {
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_NOTIFY:
    case WM_SETFONT:
        return true;
    default:
        break;
    }
    switch (family) {
    case Family::Edit:
        // A callback address, a memory handle of the program, a balloon of pointers.
        return message == EM_SETWORDBREAKPROC || message == EM_SETHANDLE || message == EM_SHOWBALLOONTIP;
    case Family::UpDown:
        return message == UDM_SETBUDDY || message == UDM_SETRANGE || message == UDM_SETRANGE32 ||
               message == UDM_SETBASE;
    case Family::StatusBar:
        // The layer's status bars are read and written in UTF-16 only.
        return message == SB_SETTEXTA || message == SB_GETTEXTA || message == SB_SETTIPTEXTA ||
               message == SB_GETTIPTEXTA;
    case Family::Tooltip:
        return message >= WM_USER; // every tooltip message is the layer's; most carry structures of pointers
    case Family::ComboBox:
        // The layer alone fills a drop-down list and sets it up; other programs may read it and choose an item.
        switch (message) {
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        case CB_DELETESTRING:
        case CB_RESETCONTENT:
        case CB_DIR:
        case CB_SETITEMDATA:
        case CB_INITSTORAGE:
        case CB_SETITEMHEIGHT:
        case CB_SETMINVISIBLE:
        case CB_SETDROPPEDWIDTH:
        case CB_SETHORIZONTALEXTENT:
        case CB_SETEXTENDEDUI:
        case CB_SETLOCALE:
        case CB_LIMITTEXT:
        case CB_SETCUEBANNER:
            return true;
        default:
            return false;
        }
    case Family::ComboList:
        switch (message) {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_DIR:
        case LB_ADDFILE:
        case LB_SETITEMDATA:
        case LB_SETCOUNT:
        case LB_INITSTORAGE:
        case LB_SETITEMHEIGHT:
        case LB_SETTABSTOPS:
        case LB_SETCOLUMNWIDTH:
        case LB_SETHORIZONTALEXTENT:
        case LB_SETLOCALE:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// The pointer parameters of `message` for a window of `family` (at most two); how many there are.
int PointersOf(Family family, UINT message, WPARAM wParam, LPARAM lParam, PointerUse uses[2]) {
    const auto w = static_cast<std::uintptr_t>(wParam);
    const auto l = static_cast<std::uintptr_t>(lParam);
    switch (message) {
    case WM_SETTEXT:
        uses[0] = Text(lParam, true);
        return 1;
    case WM_SETTINGCHANGE:
    case WM_DEVMODECHANGE:
        uses[0] = Text(lParam, true);
        return 1;
    case WM_GETTEXT:
        uses[0] = Out(l, Times(wParam, sizeof(wchar_t)), wParam == 0);
        return 1;
    case WM_GETMINMAXINFO:
        uses[0] = Out(l, sizeof(MINMAXINFO));
        return 1;
    case WM_WINDOWPOSCHANGING:
        uses[0] = Out(l, sizeof(WINDOWPOS));
        return 1;
    case WM_WINDOWPOSCHANGED:
        uses[0] = In(lParam, sizeof(WINDOWPOS));
        return 1;
    case WM_NCCALCSIZE:
        uses[0] = Out(l, wParam ? sizeof(NCCALCSIZE_PARAMS) : sizeof(RECT));
        return 1;
    case WM_STYLECHANGING:
        uses[0] = Out(l, sizeof(STYLESTRUCT));
        return 1;
    case WM_STYLECHANGED:
        uses[0] = In(lParam, sizeof(STYLESTRUCT));
        return 1;
    case WM_SIZING:
    case WM_MOVING:
        uses[0] = Out(l, sizeof(RECT));
        return 1;
    case GetDpiScaledSizeMessage:
        uses[0] = Out(l, sizeof(SIZE), true); // no size to write: Windows scales the window itself
        return 1;
    case WM_DPICHANGED:
        uses[0] = In(lParam, sizeof(RECT), true); // no suggested rectangle: the window stays where it is
        return 1;
    case WM_HELP:
        uses[0] = In(lParam, sizeof(HELPINFO));
        return 1;
    case WM_GETDLGCODE:
        uses[0] = In(lParam, sizeof(MSG), true);
        return 1;
    case WM_DRAWITEM:
        uses[0] = In(lParam, sizeof(DRAWITEMSTRUCT));
        return 1;
    case WM_MEASUREITEM:
        uses[0] = Out(l, sizeof(MEASUREITEMSTRUCT));
        return 1;
    case WM_COMPAREITEM:
        uses[0] = In(lParam, sizeof(COMPAREITEMSTRUCT));
        return 1;
    case WM_DELETEITEM:
        uses[0] = In(lParam, sizeof(DELETEITEMSTRUCT));
        return 1;
    case WM_COPYDATA:
        uses[0] = In(lParam, sizeof(COPYDATASTRUCT));
        return 1;
    case WM_NEXTMENU:
        uses[0] = Out(l, sizeof(MDINEXTMENU));
        return 1;
    default:
        break;
    }
    switch (family) {
    case Family::Edit:
        switch (message) {
        case EM_GETSEL:
            uses[0] = Out(w, sizeof(DWORD), true);
            uses[1] = Out(l, sizeof(DWORD), true);
            return 2;
        case EM_GETRECT:
            uses[0] = Out(l, sizeof(RECT));
            return 1;
        case EM_SETRECT:
        case EM_SETRECTNP:
            uses[0] = In(lParam, sizeof(RECT), true);
            return 1;
        case EM_REPLACESEL:
            uses[0] = Text(lParam);
            return 1;
        case EM_GETLINE:
            uses[0] = Out(l, sizeof(WORD)); // the buffer's size in characters comes first: checked further below
            return 1;
        case EM_SETTABSTOPS:
            uses[0] = In(lParam, Times(wParam, sizeof(int)), wParam == 0);
            return 1;
        case EM_SETCUEBANNER:
            uses[0] = Text(lParam);
            return 1;
        case EM_GETCUEBANNER:
            uses[0] = Out(w, Times(l, sizeof(wchar_t)));
            return 1;
        default:
            return 0;
        }
    case Family::Button:
        switch (message) {
        case BCM_GETIDEALSIZE:
            uses[0] = Out(l, sizeof(SIZE));
            return 1;
        case BCM_GETTEXTMARGIN:
            uses[0] = Out(l, sizeof(RECT));
            return 1;
        case BCM_SETTEXTMARGIN:
            uses[0] = In(lParam, sizeof(RECT));
            return 1;
        case BCM_GETIMAGELIST:
            uses[0] = Out(l, sizeof(BUTTON_IMAGELIST));
            return 1;
        case BCM_SETIMAGELIST:
            uses[0] = In(lParam, sizeof(BUTTON_IMAGELIST));
            return 1;
        case BCM_GETSPLITINFO:
            uses[0] = Out(l, sizeof(BUTTON_SPLITINFO));
            return 1;
        case BCM_SETSPLITINFO:
            uses[0] = In(lParam, sizeof(BUTTON_SPLITINFO));
            return 1;
        case BCM_SETNOTE:
            uses[0] = Text(lParam);
            return 1;
        case BCM_GETNOTE:
            uses[0] = Out(w, sizeof(DWORD)); // the buffer's size: checked further below
            return 1;
        default:
            return 0;
        }
    case Family::UpDown:
        switch (message) {
        case UDM_GETRANGE32:
            uses[0] = Out(w, sizeof(int), true);
            uses[1] = Out(l, sizeof(int), true);
            return 2;
        case UDM_GETPOS32:
            uses[0] = Out(l, sizeof(BOOL), true);
            return 1;
        case UDM_SETACCEL:
            uses[0] = In(lParam, Times(wParam, sizeof(UDACCEL)));
            return 1;
        case UDM_GETACCEL:
            uses[0] = Out(l, Times(wParam, sizeof(UDACCEL)));
            return 1;
        default:
            return 0;
        }
    case Family::StatusBar:
        switch (message) {
        case SB_SETTEXTW:
        case SB_SETTIPTEXTW:
            uses[0] = Text(lParam, true);
            return 1;
        case SB_GETTEXTW:
            uses[0] = Out(l, sizeof(wchar_t)); // the text's length: checked further below
            return 1;
        case SB_GETTIPTEXTW:
            uses[0] = Out(l, HIWORD(wParam) * sizeof(wchar_t));
            return 1;
        case SB_SETPARTS:
            uses[0] = In(lParam, Times(wParam, sizeof(int)));
            return 1;
        case SB_GETPARTS:
            uses[0] = Out(l, Times(wParam, sizeof(int)), true);
            return 1;
        case SB_GETBORDERS:
            uses[0] = Out(l, 3 * sizeof(int));
            return 1;
        case SB_GETRECT:
            uses[0] = Out(l, sizeof(RECT));
            return 1;
        default:
            return 0;
        }
    case Family::ComboBox:
        switch (message) {
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING:
            uses[0] = Text(lParam);
            return 1;
        case CB_GETLBTEXT:
            uses[0] = Out(l, sizeof(wchar_t)); // the item's length: checked further below
            return 1;
        case CB_GETDROPPEDCONTROLRECT:
            uses[0] = Out(l, sizeof(RECT));
            return 1;
        case CB_GETEDITSEL:
            uses[0] = Out(w, sizeof(DWORD), true);
            uses[1] = Out(l, sizeof(DWORD), true);
            return 2;
        case CB_GETCOMBOBOXINFO:
            uses[0] = Out(l, sizeof(COMBOBOXINFO));
            return 1;
        case CB_GETCUEBANNER:
            uses[0] = Out(w, Times(l, sizeof(wchar_t)));
            return 1;
        default:
            return 0;
        }
    case Family::ComboList:
        switch (message) {
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING:
            uses[0] = Text(lParam);
            return 1;
        case LB_GETTEXT:
            uses[0] = Out(l, sizeof(wchar_t)); // the item's length: checked further below
            return 1;
        case LB_GETITEMRECT:
            uses[0] = Out(l, sizeof(RECT));
            return 1;
        case LB_GETSELITEMS:
            uses[0] = Out(l, Times(wParam, sizeof(int)), wParam == 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

bool Readable(DWORD protection) {
    constexpr DWORD readable =
        PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE;
    return (protection & (PAGE_GUARD | PAGE_NOACCESS)) == 0 && (protection & readable) != 0;
}

bool Writable(DWORD protection) {
    return Readable(protection) && (protection & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) != 0;
}

// The bytes from `at` to the end of the committed, private region that holds it (with the right access), or 0.
std::size_t UsableBytesAt(std::uintptr_t at, Access access) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(AsPointer(at), &region, sizeof region) != sizeof region || region.State != MEM_COMMIT ||
        region.Type != MEM_PRIVATE) {
        return 0;
    }
    const bool allowed = access == Access::Write ? Writable(region.Protect) : Readable(region.Protect);
    const auto end = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    return allowed && end > at ? end - at : 0;
}

// Committed, private memory of this process with the access asked for, from `pointer` for `size` bytes.
bool UsableMemory(const void* pointer, std::size_t size, Access access) {
    auto at = reinterpret_cast<std::uintptr_t>(pointer);
    if (at == 0 || size > SIZE_MAX - at) {
        return false;
    }
    const std::uintptr_t end = at + size;
    while (at < end) {
        const std::size_t usable = UsableBytesAt(at, access);
        if (usable == 0) {
            return false;
        }
        at += usable;
    }
    return true;
}

// A string ending in a null character, in committed, private, readable memory throughout.
bool UsableText(const void* pointer) {
    auto at = reinterpret_cast<std::uintptr_t>(pointer);
    if (at == 0 || at % alignof(wchar_t) != 0) {
        return false;
    }
    for (;;) {
        const std::size_t usable = UsableBytesAt(at, Access::Read) / sizeof(wchar_t);
        if (usable == 0) {
            return false;
        }
        const auto* text = reinterpret_cast<const wchar_t*>(at);
        for (std::size_t i = 0; i < usable; ++i) {
            if (text[i] == L'\0') {
                return true;
            }
        }
        at += usable * sizeof(wchar_t);
    }
}

bool Usable(const PointerUse& use) {
    if (!use.pointer) {
        return use.nullIsNoData;
    }
    return use.text ? UsableText(use.pointer) : UsableMemory(use.pointer, use.size, use.access);
}

// The second step of the messages whose buffer size is stored in the buffer or asked of the window.
bool SizedBufferUsable(HWND window, Family family, UINT message, WPARAM wParam, LPARAM lParam) {
    if (family == Family::Edit && message == EM_GETLINE) {
        const std::size_t characters = *reinterpret_cast<const WORD*>(lParam);
        return UsableMemory(reinterpret_cast<const void*>(lParam), Times(characters, sizeof(wchar_t)), Access::Write);
    }
    if (family == Family::Button && message == BCM_GETNOTE) {
        const std::size_t characters = *reinterpret_cast<const DWORD*>(wParam);
        return lParam == 0 ||
               UsableMemory(reinterpret_cast<const void*>(lParam), Times(characters, sizeof(wchar_t)), Access::Write);
    }
    if ((family == Family::ComboBox && message == CB_GETLBTEXT) ||
        (family == Family::ComboList && message == LB_GETTEXT)) {
        const UINT lengthMessage = family == Family::ComboBox ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
        const LRESULT length = SendMessageW(window, lengthMessage, wParam, 0);
        return length >= 0 &&
               UsableMemory(reinterpret_cast<const void*>(lParam),
                            Times(static_cast<std::uintptr_t>(length) + 1, sizeof(wchar_t)), Access::Write);
    }
    if (family == Family::StatusBar && message == SB_GETTEXTW) {
        const std::size_t characters = LOWORD(SendMessageW(window, SB_GETTEXTLENGTHW, wParam, 0)) + 1;
        return UsableMemory(reinterpret_cast<const void*>(lParam), Times(characters, sizeof(wchar_t)), Access::Write);
    }
    return true;
}

// Posted messages that carry a pointer, or whose meaning is one.
bool HarmfulWhenPosted(const MSG& msg) {
    if (msg.message == WM_TIMER) {
        return msg.lParam != 0; // a timer procedure: the program sets none
    }
    const Family family = FamilyOf(msg.hwnd);
    if (OnlyFromOwnThread(family, msg.message)) {
        return true;
    }
    PointerUse uses[2];
    const int count = PointersOf(family, msg.message, msg.wParam, msg.lParam, uses);
    for (int i = 0; i < count; ++i) {
        if (uses[i].pointer) {
            return true;
        }
    }
    return false;
}

LRESULT CALLBACK ScreenPostedMessage(int code, WPARAM removal, LPARAM message) {
    if (code == HC_ACTION && message) {
        auto* msg = reinterpret_cast<MSG*>(message);
        if (HarmfulWhenPosted(*msg)) {
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

} // namespace

InboundMessage::InboundMessage()
    : fromOutside_(!HandlingMessageFromOutside() &&
                   (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0) {
    if (fromOutside_) {
        HandlingMessageFromOutside() = true; // what the window sends itself meanwhile comes from its own thread
    }
}

InboundMessage::~InboundMessage() {
    if (fromOutside_) {
        HandlingMessageFromOutside() = false;
    }
}

bool InboundMessage::Refused(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!fromOutside_) {
        return false;
    }
    const Family family = FamilyOf(window);
    if (OnlyFromOwnThread(family, message)) {
        return true;
    }
    PointerUse uses[2];
    const int count = PointersOf(family, message, wParam, lParam, uses);
    for (int i = 0; i < count; ++i) {
        if (!Usable(uses[i])) {
            return true;
        }
    }
    return count > 0 && !SizedBufferUsable(window, family, message, wParam, lParam);
}

void StartMessageScreen() {
    PostedMessageHook().reset(SetWindowsHookExW(WH_GETMESSAGE, ScreenPostedMessage, nullptr, GetCurrentThreadId()));
}

void StopMessageScreen() {
    PostedMessageHook().reset();
}

} // namespace quorix::layer
