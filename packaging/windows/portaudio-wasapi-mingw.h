/* Forced into PortAudio 19.6's WASAPI backend (gcc -include) when it is built with mingw-w64.
 * That file includes the audio headers only for MSVC and otherwise falls back on old copies of
 * its own, which clash with mingw-w64's; mingw-w64 has all of them itself. INITGUID makes this
 * one file define the interface and property ids it uses, so nothing more need be linked. */
#define COBJMACROS
#include <audioclient.h>
#include <avrt.h>
#include <endpointvolume.h>
#include <mmreg.h>
#include <windows.h>
#define INITGUID
#include <devicetopology.h>
#include <functiondiscoverykeys_devpkey.h>
#include <mmdeviceapi.h>
#undef INITGUID
