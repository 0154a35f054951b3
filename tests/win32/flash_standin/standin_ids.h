// The identities the stand-in takes from the Flash player it replaces: the
// class a host creates, the event interface it connects its sink to, and the
// dispatch identifiers of the members the game's host uses.
#pragma once

#include <windows.h>

namespace standin {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}
inline constexpr CLSID kFlashClass = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {D27CDB6D-AE6D-11CF-96B8-444553540000}
inline constexpr IID kFlashEvents = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

inline constexpr const wchar_t* kFlashClassKey = L"CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";

inline constexpr DISPID kDispidMovie = 102;
inline constexpr DISPID kDispidScaleMode = 120;
inline constexpr DISPID kDispidFlashCall = 197;
inline constexpr DISPID kDispidCallFunction = 198;

}  // namespace standin
