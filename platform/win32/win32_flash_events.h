// The sink for the Flash control's events: an IDispatch that the control's
// connection point for its event interface calls. Only FlashCall (dispatch
// id 197) is taken; every other event is acknowledged and dropped.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include <functional>
#include <string>

namespace ztk::win32 {

// The Flash control's class and its event interface.
extern const CLSID kFlashClass;
extern const IID kFlashEventInterface;

class FlashEventSink final : public IDispatch {
 public:
  explicit FlashEventSink(std::function<void(const std::u16string&)> onFlashCall)
      : onFlashCall_(std::move(onFlashCall)) {}
  FlashEventSink(const FlashEventSink&) = delete;
  FlashEventSink& operator=(const FlashEventSink&) = delete;

  // After this no event reaches the player, however long the control keeps
  // the sink.
  void detach() { onFlashCall_ = nullptr; }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override;

 private:
  ~FlashEventSink() = default;

  std::function<void(const std::u16string&)> onFlashCall_;
  ULONG references_ = 1;
};

}  // namespace ztk::win32
