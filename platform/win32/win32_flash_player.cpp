// The Flash control of the Windows backend.
//
// Implements: creating the control {D27CDB6E-AE6D-11CF-96B8-444553540000} in
// process and activating it in place in the parent window (win32_flash_site);
// `Movie`, `ScaleMode` and `CallFunction` through IDispatch::GetIDsOfNames
// and Invoke, so that any control with those names serves, dual interface or
// not; FlashCall through the connection point of the event interface
// (win32_flash_events); the control's window subclassed so that every key and
// mouse message goes to the shell's filter first and reaches the control only
// when the filter passes it on (a key-down that may reach the player, and the
// right button's other messages, after a yield of the thread's time slice);
// the player's initial settings by name; bounds; destroying the control.
// A control that cannot be created, or that refuses the movie, is reported
// once as an unplayable movie when the movie is set; every later call does
// nothing or fails as a call into a movie that is not there.
// Does not implement: a windowless control (the site offers no windowless
// interface, so the control always has a window for the filter), ambient
// properties, the control's property pages or its persisted state.
#include "platform/win32/win32_flash_player.h"

#include <utility>

#include "platform/text.h"
#include "platform/win32/win32_callback_guard.h"
#include "platform/win32/win32_flash_events.h"
#include "platform/win32/win32_flash_site.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_strings.h"

namespace ztk::win32 {

namespace {

constexpr wchar_t kPlayerProperty[] = L"ZtkFlashPlayer";

template <typename T>
void release(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

RECT rectOf(const Rect& bounds) {
  return {bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
}

std::optional<DISPID> dispatchIdOf(IDispatch* dispatch, const wchar_t* name) {
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(name);
  if (FAILED(dispatch->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id))) return std::nullopt;
  return id;
}

// A BSTR for the length of one call.
struct Bstr {
  explicit Bstr(std::wstring_view text)
      : value(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { ::SysFreeString(value); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR value;
};

// Before these messages reach the player the thread gives up the rest of its
// time slice, as the game's host always did. Only a real system has time
// slices, so the yield lives in this backend rather than in the shell.
bool yieldsFirst(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_KEYDOWN: return wParam != VK_SHIFT && wParam != VK_APPS;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MENUCOMMAND: return true;
    default: return false;
  }
}

}  // namespace

Win32FlashPlayer::Win32FlashPlayer(HWND parent, FlashPlayerEvents& events) : events_(events) {
  if (!parent || !create(parent)) destroy();
}

Win32FlashPlayer::~Win32FlashPlayer() {
  destroy();
}

bool Win32FlashPlayer::create(HWND parent) {
  if (FAILED(::CoCreateInstance(kFlashClass, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object_)))) {
    object_ = nullptr;
    return false;
  }
  site_ = new FlashSite(parent);
  if (FAILED(object_->SetClientSite(site_))) return false;
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(object_->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
    persist->InitNew();
    persist->Release();
  }
  if (FAILED(object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch_)))) {
    dispatch_ = nullptr;
    return false;
  }
  applyInitialSettings();
  // Without the event interface the movie could never reach the shell.
  IConnectionPointContainer* points = nullptr;
  if (FAILED(object_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
    return false;
  }
  const HRESULT found = points->FindConnectionPoint(kFlashEventInterface, &eventPoint_);
  points->Release();
  if (FAILED(found)) {
    eventPoint_ = nullptr;
    return false;
  }
  sink_ = new FlashEventSink([this](const std::u16string& request) {
    const Busy busy(*this);
    events_.onFlashCall(request);
  });
  if (FAILED(eventPoint_->Advise(sink_, &eventCookie_))) {
    eventCookie_ = 0;
    return false;
  }
  RECT place = rectOf(bounds_);
  site_->setPlace(place);
  if (FAILED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent, &place))) return false;
  if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace_)))) {
    site_->setInPlaceObject(inPlace_);
    if (FAILED(inPlace_->GetWindow(&control_))) control_ = nullptr;
  } else {
    inPlace_ = nullptr;
  }
  subclassControlWindow();
  return true;
}

// The settings the game's player always started with, set by name instead of
// from a stored state: a windowed player (the filter needs its window), low
// quality that rises when the machine keeps up, and every network access.
// A player without one of them plays on with its default.
void Win32FlashPlayer::applyInitialSettings() {
  const std::pair<const wchar_t*, const wchar_t*> settings[] = {
      {L"WMode", L"Window"}, {L"Quality2", L"AutoLow"}, {L"AllowNetworking", L"all"}};
  for (const auto& [name, text] : settings) {
    Bstr value(text);
    VARIANT variant;
    ::VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = value.value;
    putProperty(name, variant);
  }
}

void Win32FlashPlayer::subclassControlWindow() {
  if (!control_ || !::IsWindow(control_)) {
    control_ = nullptr;
    return;
  }
  ::SetPropW(control_, kPlayerProperty, this);
  controlProc_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32FlashPlayer::controlProc)));
}

LRESULT CALLBACK Win32FlashPlayer::controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<Win32FlashPlayer*>(::GetPropW(hwnd, kPlayerProperty));
  // The window outlived us (or is going): it answers on its own from now on.
  const WNDPROC original = self ? self->controlProc_ : nullptr;
  if (!self || !original) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (yieldsFirst(message, wParam)) ::Sleep(0);
  if (isKeyMessage(message) || isMouseMessage(message)) {
    InputDecision decision = InputDecision::PassOn;
    const InputMessage input = inputMessageOf(message, wParam, lParam);
    guarded([&] { decision = self->events_.onPlayerInput(input); });
    if (decision == InputDecision::Swallow) return 0;
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    ::RemovePropW(hwnd, kPlayerProperty);
    self->control_ = nullptr;
  }
  return ::CallWindowProcW(original, hwnd, message, wParam, lParam);
}

bool Win32FlashPlayer::putProperty(const wchar_t* name, VARIANT& value) {
  if (!dispatch_ || retired_) return false;
  const std::optional<DISPID> id = dispatchIdOf(dispatch_, name);
  if (!id) return false;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  const Busy busy(*this);
  IDispatch* dispatch = dispatch_;
  dispatch->AddRef();
  const HRESULT result = dispatch->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                                          nullptr, nullptr, nullptr);
  dispatch->Release();
  return SUCCEEDED(result);
}

void Win32FlashPlayer::reportUnplayable() {
  if (unplayableReported_) return;
  unplayableReported_ = true;
  events_.onMovieUnplayable();
}

void Win32FlashPlayer::setMovie(const std::string& path) {
  Bstr movie(wide(replaceAll(path, '/', '\\')));
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = movie.value;
  if (!putProperty(L"Movie", value)) reportUnplayable();
}

void Win32FlashPlayer::setScaleMode(int mode) {
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = mode;
  // A control without the property shows the movie its own way.
  putProperty(L"ScaleMode", value);
}

std::u16string Win32FlashPlayer::callFunction(const std::u16string& request) {
  if (!dispatch_ || retired_) throw FlashError("no Flash control");
  const std::optional<DISPID> id = dispatchIdOf(dispatch_, L"CallFunction");
  if (!id) throw FlashError("the Flash control has no CallFunction");
  Bstr text(fromU16(request));
  VARIANT argument;
  ::VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = text.value;
  DISPPARAMS params{&argument, nullptr, 1, 0};
  VARIANT answer;
  ::VariantInit(&answer);
  // The movie may call back and the shell destroy the control meanwhile; the
  // call keeps its own reference.
  const Busy busy(*this);
  IDispatch* dispatch = dispatch_;
  dispatch->AddRef();
  const HRESULT result = dispatch->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                          &answer, nullptr, nullptr);
  dispatch->Release();
  if (FAILED(result)) {
    ::VariantClear(&answer);
    throw FlashError("CallFunction failed");
  }
  std::u16string returned;
  if (answer.vt == VT_BSTR && answer.bstrVal) {
    returned.assign(reinterpret_cast<const char16_t*>(answer.bstrVal), ::SysStringLen(answer.bstrVal));
  }
  ::VariantClear(&answer);
  return returned;
}

Rect Win32FlashPlayer::bounds() const {
  return bounds_;
}

void Win32FlashPlayer::setBounds(const Rect& bounds) {
  bounds_ = bounds;
  if (!site_ || retired_) return;
  RECT place = rectOf(bounds);
  site_->setPlace(place);
  if (inPlace_) inPlace_->SetObjectRects(&place, &place);
}

bool Win32FlashPlayer::focus() {
  if (!control_ || retired_) return false;
  ::SetFocus(control_);
  return true;
}

// The shell may destroy the player from inside one of its events or calls
// (the movie's exit, answered inside externalExit, ends the game), while the
// control's own code is still on the stack below: releasing it then would
// pull that code's object away under it. So the player first retires at
// once (no input, no events, no calls, its window hidden) and lets go of the
// control only when destroyed again outside any of its calls, at the latest
// with the window.
void Win32FlashPlayer::destroy() {
  if (control_ && controlProc_) {
    ::SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProc_));
    ::RemovePropW(control_, kPlayerProperty);
    ::ShowWindow(control_, SW_HIDE);
  }
  control_ = nullptr;
  controlProc_ = nullptr;
  if (sink_) sink_->detach();
  retired_ = true;
  if (busy_ > 0) return;
  if (eventPoint_ && eventCookie_) eventPoint_->Unadvise(eventCookie_);
  eventCookie_ = 0;
  release(eventPoint_);
  release(sink_);
  if (inPlace_) inPlace_->InPlaceDeactivate();
  if (site_) site_->setInPlaceObject(nullptr);
  release(inPlace_);
  release(dispatch_);
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  release(object_);
  release(site_);
}

bool Win32FlashPlayer::alive() const {
  return object_ != nullptr && !retired_;
}

}  // namespace ztk::win32
