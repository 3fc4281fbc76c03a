/*
 * Smooths the frame time in Update and draws it in OnGUI.
 */
#include "flow/fps_display.h"

#include <cstdio>

#include "sys/clock.h"

// Closes a tenth of the gap: from 0.020 s, a 0.030 s frame gives 0.021.
void FPSDisplay::Update() { deltaTime += (plat::Clock::DeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::OnGUI(plat::Gui& gui) {
    const int w = gui.ScreenWidth();
    const int h = gui.ScreenHeight();
    const int size = (h * 2) / 100;
    char text[64];
    // Zero until the first update, so no division then.
    const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime * 1000.0f),
                  static_cast<double>(fps));
    std::string line = text;
    if (!gui.DrawnBy().empty()) line += ", " + gui.DrawnBy();
    gui.DrawText({0, 0, static_cast<float>(w), static_cast<float>(size)}, line, size, {1, 0, 0, 1});
}
