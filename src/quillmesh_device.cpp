#include "quillmesh_device.h"

#include <filesystem>
#include <system_error>

#include "d3dservice.h"
#include "quillmesh_hud.h"
#include "render_camera.h"
#include "render_effect_handles.h"
#include "system/resource/resource.h"

namespace {
GraphicsEffect* g_pEffect = nullptr;
GraphicsDevice* g_pEffectDevice = nullptr;
}  // namespace

GraphicsEffect* GetEffect() { return g_pEffect; }

std::string FindEffectFile() {
    std::error_code error;
    if (std::filesystem::is_regular_file(EFFECT_FILE_NAME, error)) return EFFECT_FILE_NAME;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    for (folder = folder.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        const std::filesystem::path candidate = folder / EFFECT_MEDIA_FOLDER / EFFECT_FILE_NAME;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
        if (folder == folder.root_path()) break;
    }
    return {};
}

bool HandleDeviceCreated(GraphicsDevice& device) {
    D3DServiceOnDeviceCreated(device);
    const std::string path = FindEffectFile();
    if (path.empty()) {
        D3D_TRACE("DXUTFindDXSDKMediaFileCch( str, MAX_PATH, L\"Quillmesh3.fx\" )");
        return false;
    }
    g_pEffect = device.CreateEffectFromFile(path.c_str());
    if (g_pEffect == nullptr) {
        D3D_TRACE("D3DXCreateEffectFromFile( pd3dDevice, str, NULL, NULL, dwShaderFlags, NULL, &g_pEffect, NULL )");
        return false;
    }
    g_pEffectDevice = &device;
    RenderHandles(*g_pEffect);  // names resolved once, here
    gRenderCamera.SetViewParams({0.0f, 0.0f, -15.5f}, {0.0f, 0.0f, 0.0f});
    return true;
}

bool HandleDeviceReset(GraphicsDevice& device) {
    cResTexture.Reload();
    D3DServiceOnDeviceReset(device);
    if (g_pEffect != nullptr && !g_pEffect->OnResetDevice()) {
        D3D_TRACE("g_pEffect->OnResetDevice()");
        return false;
    }
    ResetFieldOfView();
    const BackBufferSize size = device.GetBackBufferSize();
    PlaceHud(size.width, size.height);
    return true;
}

void HandleDeviceLost() {
    if (g_pEffect != nullptr) g_pEffect->OnLostDevice();
    D3DServiceOnDeviceLost();
    cResTexture.ReleaseTextures();
}

void HandleDeviceDestroyed() {
    if (g_pEffect != nullptr && g_pEffectDevice != nullptr) g_pEffectDevice->ReleaseEffect(g_pEffect);
    g_pEffect = nullptr;
    g_pEffectDevice = nullptr;
    D3DServiceOnDeviceDestroyed();
}
