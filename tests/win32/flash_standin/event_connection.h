// The one connection point of the stand-in: the player's event interface,
// to which hosts connect an IDispatch sink. It lives inside the control and
// counts its references on it.
#pragma once

#include <ocidl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace standin {

class EventConnection final : public IConnectionPoint {
 public:
  explicit EventConnection(IConnectionPointContainer& owner) : owner_(owner) {}
  ~EventConnection();

  // Invokes `dispid` with one string argument on every connected sink.
  void fire(DISPID dispid, const std::wstring& argument);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return owner_.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return owner_.Release(); }

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

 private:
  struct Sink {
    DWORD cookie;
    IDispatch* dispatch;
  };
  IConnectionPointContainer& owner_;
  std::vector<Sink> sinks_;
  DWORD nextCookie_ = 1;
};

}  // namespace standin
