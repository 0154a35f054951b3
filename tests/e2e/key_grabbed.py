#!/usr/bin/env python3
"""Exit 0 when another client holds a grab of the given key (no modifiers) on
the root window of $DISPLAY, 1 when it is free. Tries the grab itself: X
answers BadAccess when someone else has it."""
import ctypes
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XStringToKeysym.restype = ctypes.c_ulong
xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                          ctypes.c_int, ctypes.c_int, ctypes.c_int]
xlib.XUngrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

BAD_ACCESS = 10
errors = []
HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@HANDLER
def on_error(_display, event):
    errors.append(ctypes.cast(event, ctypes.POINTER(ctypes.c_ubyte))[32])  # XErrorEvent.error_code on LP64
    return 0


xlib.XSetErrorHandler(on_error)
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("no display")
root = xlib.XDefaultRootWindow(display)
code = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(sys.argv[1].encode()))
xlib.XGrabKey(display, code, 0, root, 0, 1, 1)
xlib.XSync(display, 0)
grabbed_elsewhere = BAD_ACCESS in errors
if not grabbed_elsewhere:
    xlib.XUngrabKey(display, code, 0, root)
    xlib.XSync(display, 0)
sys.exit(0 if grabbed_elsewhere else 1)
