// The event queue, bound handlers, suppression of program-made changes, and posted events.
#include "platform/system/Unique.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowLayer.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace quorix {
namespace {

constexpr int KindLimit = 65536; // kinds from here on are never merged with the last queued event
constexpr wchar_t PostClassName[] = L"PostEventClass";
constexpr wchar_t PostMessageName[] = L"Quorix.PostedEvent.7F3A91";

struct Binding {
    int kind = 0;
    std::optional<int64_t> window; // nullopt: any
    std::optional<int64_t> object;
    std::optional<int64_t> type;
    EventHandler handler = nullptr;
};

struct PostedEvent {
    std::uint64_t serial = 0;
    Event event;
};

struct EventState {
    std::deque<Event> queue;
    Event current{0, 0, 0, -1, 0};
    std::vector<Binding> bindings; // most recent first
    int suppression = 0;
    bool stopping = false;
    HWND postWindow = nullptr;
    UINT postMessage = 0;
    // Posted events wait here, each with its serial number, until the wake-up posted for them arrives.
    std::deque<PostedEvent> posted;
    std::uint64_t lastSerial = 0;
};

EventState& State() {
    static EventState state;
    return state;
}

bool SameEvent(const Event& a, const Event& b) {
    return a.Kind == b.Kind && a.Object == b.Object && a.Window == b.Window && a.Type == b.Type;
}

bool Matches(const Binding& b, const Event& e, bool anyWindow, bool anyObject) {
    if (b.kind != e.Kind || b.window.has_value() == anyWindow || b.object.has_value() == anyObject) {
        return false;
    }
    return (anyWindow || *b.window == e.Window) && (anyObject || *b.object == e.Object) &&
           (!b.type || *b.type == e.Type);
}

void RunHandlers(const Event& event) {
    EventState& s = State();
    const Event saved = s.current;
    s.current = event;
    // Exact window and object; window and any object; any window and object; any window and this object.
    constexpr bool lookups[4][2] = {{false, false}, {false, true}, {true, true}, {true, false}};
    const std::vector<Binding> bindings = s.bindings; // a handler may bind further handlers
    for (const auto& lookup : lookups) {
        for (const Binding& b : bindings) {
            if (Matches(b, event, lookup[0], lookup[1])) {
                b.handler();
            }
        }
    }
    s.current = saved;
}

// A posted event stays in the layer's own list; the thread's queue carries only a wake-up for it: the registered
// message with the event's serial number as wParam. Any program on the desktop can post that message too, so
// nothing it carries is trusted: lParam is never looked at, and wParam only says up to which serial the events
// the layer itself holds are due. A forged wake-up can at most deliver the program's own waiting events early.
void DeliverPostedUpTo(WPARAM serial) {
    EventState& s = State();
    while (!s.posted.empty() && s.posted.front().serial <= serial) {
        const Event event = s.posted.front().event;
        s.posted.pop_front();
        layer::RaiseEvent(event, true);
    }
}

LRESULT CALLBACK PostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const layer::InboundMessage inbound;
    if (inbound.Refused(window, message, wParam, lParam)) {
        return 0;
    }
    EventState& s = State();
    if (message == s.postMessage && s.postMessage != 0) {
        DeliverPostedUpTo(wParam);
        return 0;
    }
    if (message == WM_QUERYENDSESSION) {
        layer::OnQueryEndSession();
    }
    if (message == WM_ENDSESSION) {
        layer::OnEndSession(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

namespace layer {

void RaiseEvent(const Event& event, bool posted) {
    EventState& s = State();
    if (s.stopping || (s.suppression > 0 && !posted)) {
        return;
    }
    if (s.queue.empty() || event.Kind >= KindLimit || !SameEvent(s.queue.back(), event)) {
        s.queue.push_back(event);
    }
    RunHandlers(event);
}

void DropQueuedEvents(int64_t window) {
    std::erase_if(State().queue, [window](const Event& e) { return e.Window == window; });
}

void ResetEvents() {
    EventState& s = State();
    s.queue.clear();
    s.bindings.clear();
    s.current = Event{0, 0, 0, -1, 0};
    s.suppression = 0;
}

void SetStopping(bool stopping) {
    State().stopping = stopping;
}

SuppressionScope::SuppressionScope() {
    ++State().suppression;
}
SuppressionScope::~SuppressionScope() {
    --State().suppression;
}
int SuppressionDepth() {
    return State().suppression;
}

bool StartPostedEvents(HINSTANCE instance) {
    EventState& s = State();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PostWindowProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = PostClassName;
    RegisterClassExW(&wc);
    s.postMessage = RegisterWindowMessageW(PostMessageName);
    s.postWindow = CreateWindowExW(0, PostClassName, L"", WS_CAPTION, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    return s.postWindow != nullptr && s.postMessage != 0;
}

void StopPostedEvents(HINSTANCE instance) {
    EventState& s = State();
    if (s.postWindow) {
        DestroyWindow(s.postWindow);
        s.postWindow = nullptr;
    }
    s.posted.clear(); // events never delivered; their wake-ups went with the window
    UnregisterClassW(PostClassName, instance);
}

// Takes the first queued event into CurrentEvent; false when the queue is empty.
bool TakeQueuedEvent() {
    EventState& s = State();
    if (s.queue.empty()) {
        return false;
    }
    s.current = s.queue.front();
    s.queue.pop_front();
    return true;
}

void SetWaiting() {
    State().current = Event{0, 0, 0, -1, 0};
}

} // namespace layer

const Event& CurrentEvent() {
    return State().current;
}

int PostAppEvent(int kind, int64_t window, int64_t object, int64_t type) {
    EventState& s = State();
    if (!s.postWindow) {
        return 0;
    }
    const std::uint64_t serial = s.lastSerial + 1;
    if (!PostMessageW(s.postWindow, s.postMessage, static_cast<WPARAM>(serial), 0)) {
        return 0;
    }
    s.lastSerial = serial;
    s.posted.push_back(PostedEvent{serial, Event{kind, object, window, type, 0}});
    return 1;
}

int BindEventHandler(int kind, EventHandler handler) {
    if (!handler) {
        return 0;
    }
    std::vector<Binding>& bindings = State().bindings;
    for (const Binding& b : bindings) {
        if (b.kind == kind && !b.window && !b.object && !b.type && b.handler == handler) {
            return 0;
        }
    }
    bindings.insert(bindings.begin(), Binding{kind, std::nullopt, std::nullopt, std::nullopt, handler});
    return 1;
}

} // namespace quorix
