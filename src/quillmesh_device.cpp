/*
 * Runs the game's device lifecycle in four handlers. Creation sizes the 2D layer, tells the
 * service and the HUD, finds and loads the effect file, resolves its handles, installs the mesh
 * release hook and places the camera. Reset reloads the texture bank and re-tells the layer,
 * service, effect, field of view and HUD placement. Loss and destruction release what those made.
 * g_pEffect and g_pEffectDevice are shared by the handlers: they are set together only when
 * creation succeeds and are cleared together at destruction.
 */
#include "quillmesh_device.h"

#include <filesystem>
#include <system_error>

#include "d3dservice.h"
#include "platform/debug_output.h"
#include "platform/file.h"
#include "quillmesh_hud.h"
#include "render_camera.h"
#include "render_effect_handles.h"
#include "render_mesh_geometry.h"
#include "screen_layer.h"
#include "system/resource/resource.h"

namespace {
// The effect is released through the device recorded beside it, not through whichever device is
// current at destruction.
GraphicsEffect* g_pEffect = nullptr;
GraphicsDevice* g_pEffectDevice = nullptr;

// The game's 2D layer is stretched onto the back buffer, whatever size it was made at.
void FollowBackBuffer(GraphicsDevice& device) {
    const BackBufferSize size = device.GetBackBufferSize();
    SetLayerBackBuffer(size.width, size.height);
}
}  // namespace

GraphicsEffect* GetEffect() { return g_pEffect; }

std::vector<std::string> EffectSearchPaths(const std::string& programFolder) {
    std::vector<std::string> paths;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // When the current folder cannot be read, the bare file name stands in as the first place to
    // look.
    paths.push_back(error ? std::string(EFFECT_FILE_NAME) : (current / EFFECT_FILE_NAME).string());
    if (programFolder.empty()) return paths;
    // Example: "/opt/game/bin" yields /opt/game/bin/content/Quillmesh3.fx, /opt/game/content/…,
    // /opt/content/… and /content/…. A relative folder ends when parent_path turns empty.
    for (std::filesystem::path folder = programFolder; !folder.empty(); folder = folder.parent_path()) {
        paths.push_back((folder / EFFECT_MEDIA_FOLDER / EFFECT_FILE_NAME).string());
        // The root's parent is the root itself, so without this break the loop would never end.
        if (folder == folder.root_path()) break;
    }
    return paths;
}

std::string FindEffectFile(const std::string& programFolder) {
    const std::vector<std::string> paths = EffectSearchPaths(programFolder);
    std::error_code error;
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    for (const std::string& path : paths)
        if (std::filesystem::is_regular_file(path, error)) return path;
    std::string text = std::string("file \"") + EFFECT_FILE_NAME + "\": not found; looked in\n";
    for (const std::string& path : paths) text += "    " + path + "\n";
    DebugOutput(text.c_str());
    return {};
}

std::string FindEffectFile() { return FindEffectFile(HostProgramFolder()); }

bool HandleDeviceCreated(GraphicsDevice& device) {
    FollowBackBuffer(device);
    D3DServiceOnDeviceCreated(device);
    HudOnDeviceCreated(device);
    const std::string path = FindEffectFile();
    // The service and the HUD font are already made when this fails, and the effect stays null.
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
    // A new effect has a new serial, so this call resolves every handle now rather than on the
    // first draw.
    RenderHandles(*g_pEffect);  // names resolved once, here
    InstallMeshGeometryHook();
    // The camera sits 15.5 units down negative z and looks at the origin.
    gRenderCamera.SetViewParams({0.0f, 0.0f, -15.5f}, {0.0f, 0.0f, 0.0f});
    return true;
}

bool HandleDeviceReset(GraphicsDevice& device) {
    cResTexture.Reload();
    FollowBackBuffer(device);
    D3DServiceOnDeviceReset(device);
    // A null effect skips this step; only a failing reset of an existing effect ends the reset
    // with false.
    if (g_pEffect != nullptr && !g_pEffect->OnResetDevice()) {
        D3D_TRACE("g_pEffect->OnResetDevice()");
        return false;
    }
    // Every reset puts the zoom back to 1, a vertical field of view of π/2.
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
    // Kept mesh copies are released first, before the effect and the service are torn down.
    ReleaseMeshGeometries();
    if (g_pEffect != nullptr && g_pEffectDevice != nullptr) g_pEffectDevice->ReleaseEffect(g_pEffect);
    g_pEffect = nullptr;
    g_pEffectDevice = nullptr;
    HudOnDeviceDestroyed();
    D3DServiceOnDeviceDestroyed();
    // Zero sizes leave the 2D layer with no back buffer until the next creation.
    SetLayerBackBuffer(0, 0);
}
