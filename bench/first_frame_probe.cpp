// Starts a program and tells, from outside, how long it took to put its
// first frame on the screen: from just before the program is started to
// the moment a chosen pixel of the X screen shows the colour that frame
// paints there. The pixel is read from the root window (no compositing on
// Xvfb, so it is what the screen shows) every 0.2 ms. The program is ended
// once seen, and the probe waits until its window has left the pixel.
//
//   first_frame_probe DX DY RRGGBB PROGRAM [ARGUMENT...]
//
// DX, DY: the pixel's offset from the screen's centre. Prints the time in
// milliseconds; ends with 1 when the colour has not come in 20 s.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Whether the pixel is within a few steps of the colour on each channel.
bool Shows(xcb_connection_t* x, xcb_window_t root, int px, int py, unsigned long rgb) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(px), static_cast<int16_t>(py), 1, 1, ~0u),
        nullptr);
    if (image == nullptr) return false;
    bool same = false;
    if (xcb_get_image_data_length(image) >= 3) {
        // A 24-bit screen: blue, green, red.
        const uint8_t* bgr = xcb_get_image_data(image);
        same = true;
        for (int i = 0; i < 3; ++i) {
            const long a = bgr[i];
            const long b = static_cast<long>((rgb >> (8 * i)) & 0xFF);
            if (std::labs(a - b) > 4) same = false;
        }
    }
    std::free(image);
    return same;
}

void Pause() {
    const timespec step{0, 200000};
    nanosleep(&step, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s DX DY RRGGBB PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* display = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    const xcb_window_t root = screen->root;
    const int x = screen->width_in_pixels / 2 + std::atoi(argv[1]);
    const int y = screen->height_in_pixels / 2 + std::atoi(argv[2]);
    const unsigned long rgb = std::strtoul(argv[3], nullptr, 16);
    if (Shows(display, root, x, y, rgb)) {
        std::fprintf(stderr, "the pixel shows the colour before the program starts\n");
        return 2;
    }

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    double seen = -1;
    while (NowMs() - start < 20000) {
        if (Shows(display, root, x, y, rgb)) {
            seen = NowMs() - start;
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) break;
        Pause();
    }
    kill(-child, SIGTERM);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    kill(-child, SIGKILL);
    // The next start begins on a screen without this one's window.
    const double gone = NowMs();
    while (Shows(display, root, x, y, rgb) && NowMs() - gone < 5000) Pause();
    xcb_disconnect(display);
    if (seen < 0) {
        std::fprintf(stderr, "no first frame in 20 s\n");
        return 1;
    }
    std::printf("%.1f\n", seen);
    return 0;
}
