/*
 * Keeps the sinks that hosts connect to the control's event interface and calls each one by name
 * when the player raises an event. Advise stores one IDispatch reference per sink under a fresh
 * cookie, Unadvise drops it, and the destructor releases whatever is still connected. fire walks a
 * copy of the list, passing one BSTR argument to each sink. The connection point keeps no
 * reference count of its own: AddRef and Release go to the owning container, so every reference a
 * host holds on it keeps the whole control alive.
 */
#include "tests/win32/flash_standin/event_connection.h"

#include <olectl.h>

#include "tests/win32/flash_standin/standin_ids.h"
#include "tests/win32/flash_standin/standin_log.h"

namespace standin {

// Each entry still in the list holds the reference that Advise took through QueryInterface; this
// is its only release if the host never unadvised.
EventConnection::~EventConnection() {
  for (const Sink& sink : sinks_) sink.dispatch->Release();
}

void EventConnection::fire(DISPID dispid, const std::wstring& argument) {
  // A sink may unadvise from inside its handler; the copy keeps the walk
  // valid and each sink alive for its call.
  std::vector<Sink> sinks = sinks_;
  for (const Sink& sink : sinks) sink.dispatch->AddRef();
  for (const Sink& sink : sinks) {
    VARIANTARG value;
    ::VariantInit(&value);
    value.vt = VT_BSTR;
    // A fresh BSTR is made for each sink because VariantClear frees it after each Invoke; the
    // explicit length keeps any embedded NUL in the argument.
    value.bstrVal = ::SysAllocStringLen(argument.data(), static_cast<UINT>(argument.size()));
    // One positional argument and no named ones, as a method call with a single parameter expects.
    DISPPARAMS parameters{&value, nullptr, 1, 0};
    const HRESULT result = sink.dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                                 &parameters, nullptr, nullptr, nullptr);
    ::VariantClear(&value);
    // A failing sink is only logged; the remaining sinks are still called.
    if (FAILED(result)) logLine("sink failed " + std::to_string(static_cast<long>(result)));
  }
  // Balances the AddRef above only after all calls, so a sink that unadvised in its handler is
  // freed here at the earliest.
  for (const Sink& sink : sinks) sink.dispatch->Release();
}

// Only IUnknown and IConnectionPoint are answered; the AddRef lands on the owner's count.
HRESULT EventConnection::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT EventConnection::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = kFlashEvents;
  return S_OK;
}

HRESULT EventConnection::GetConnectionPointContainer(IConnectionPointContainer** container) {
  // Hands out the owner with a reference of its own, which the caller must release.
  if (!container) return E_POINTER;
  *container = &owner_;
  owner_.AddRef();
  return S_OK;
}

// Cookies count up from 1, so a sink advised twice gets two entries and two cookies, and each
// needs its own Unadvise.
HRESULT EventConnection::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  // The real player's events are dispatch-only, so a sink is taken as the
  // event interface itself or as plain IDispatch.
  IDispatch* dispatch = nullptr;
  // Either query leaves its reference in `dispatch`, which the entry then owns.
  if (FAILED(sink->QueryInterface(kFlashEvents, reinterpret_cast<void**>(&dispatch))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    logLine("Advise refused: the sink is no IDispatch");
    return CONNECT_E_CANNOTCONNECT;
  }
  *cookie = nextCookie_++;
  sinks_.push_back({*cookie, dispatch});
  logLine("Advise " + std::to_string(*cookie));
  return S_OK;
}

// The pointer is taken out before erase, which invalidates the iterator; an unknown or already
// removed cookie gives CONNECT_E_NOCONNECTION.
HRESULT EventConnection::Unadvise(DWORD cookie) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie != cookie) continue;
    IDispatch* dispatch = it->dispatch;
    sinks_.erase(it);
    dispatch->Release();
    logLine("Unadvise " + std::to_string(cookie));
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT EventConnection::EnumConnections(IEnumConnections** connections) {
  // Listing connections is not offered; the out pointer is still nulled so a caller never reads
  // garbage.
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

}  // namespace standin
