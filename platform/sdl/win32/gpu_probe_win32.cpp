// On Windows the default adapter's identity comes from Direct3D 9 without
// making a device: Microsoft's Basic Render Driver is what a machine without
// a GPU driver (a virtual machine, a fresh install) offers, and Direct3D on
// it draws on the CPU. d3d9.dll is loaded for the question and let go.
#include <windows.h>
#include <d3d9.h>

#include "sdl/renderer_choice.h"
#include "sdl/gpu_probe.h"

namespace platform {

bool GpuKnownToBeCpuRasteriser(SDL_Window* /*window*/) {
  HMODULE library = LoadLibraryW(L"d3d9.dll");
  if (!library) return false;
  using Create = IDirect3D9*(WINAPI*)(UINT);
  const auto create = reinterpret_cast<Create>(
      reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate9")));
  bool basic = false;
  if (IDirect3D9* d3d = create ? create(D3D_SDK_VERSION) : nullptr) {
    D3DADAPTER_IDENTIFIER9 adapter{};
    if (SUCCEEDED(d3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &adapter)))
      basic = IsBasicRenderDriver(adapter.VendorId, adapter.DeviceId);
    d3d->Release();
  }
  FreeLibrary(library);
  return basic;
}

}  // namespace platform
