// SPDX-FileCopyrightText: 2026 Vorlix developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window's pixels from the X server, for the start tests of a program this build cannot
// grab itself (the Windows window in Wine): window_shot WINDOW-ID FILE.ppm writes the window's
// inside as a binary PPM; with --diagram, only the diagram: the 200-pixel-high band that
// starts at the first wholly black row below the menu bar.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3
    bool BlackRow(int y) const {
        for (int x = 0; x < width * 3; ++x)
            if (rgb[static_cast<std::size_t>(y * width * 3 + x)] != 0) return false;
        return true;
    }
};

int Fail(const std::string& text) {
    std::fprintf(stderr, "window_shot: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool diagram = argc == 4 && std::strcmp(argv[1], "--diagram") == 0;
    if (argc != 3 && !diagram) return Fail("usage: window_shot [--diagram] WINDOW-ID FILE.ppm");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return Fail("no X display");
    const Window window = std::strtoul(argv[diagram ? 2 : 1], nullptr, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return Fail("no such window");
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return Fail("XGetImage failed");
    Picture picture{attributes.width, attributes.height, {}};
    picture.rgb.reserve(static_cast<std::size_t>(picture.width * picture.height * 3));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.rgb.push_back(static_cast<unsigned char>((pixel & image->red_mask) >> 16));
            picture.rgb.push_back(static_cast<unsigned char>((pixel & image->green_mask) >> 8));
            picture.rgb.push_back(static_cast<unsigned char>(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);

    int top = 0, height = picture.height;
    if (diagram) {
        constexpr int kDiagramHeight = 200;  // the window's start-up height gives the least there is
        int y = 0;
        while (y < picture.height && picture.BlackRow(y)) ++y;   // a frame's dark edge, if any
        while (y < picture.height && !picture.BlackRow(y)) ++y;  // the caption and the menu bar
        if (y + kDiagramHeight > picture.height) return Fail("no diagram below a menu bar");
        top = y;
        height = kDiagramHeight;
    }
    std::FILE* out = std::fopen(argv[argc - 1], "wb");
    if (!out) return Fail(std::string("cannot write ") + argv[argc - 1]);
    std::fprintf(out, "P6\n%d %d\n255\n", picture.width, height);
    std::fwrite(picture.rgb.data() + static_cast<std::size_t>(top * picture.width * 3), 1,
                static_cast<std::size_t>(picture.width * height * 3), out);
    return std::fclose(out) == 0 ? 0 : Fail("write failed");
}
