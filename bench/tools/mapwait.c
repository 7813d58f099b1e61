/* mapwait: starts a program and reports when its first top-level window is
 * mapped on the X server, by listening for MapNotify on the root window
 * (event-driven: no polling, so the figure is the X server's, to the
 * microsecond of our clock).
 *
 *   mapwait [--name TEXT | --title TEXT] [--timeout SECONDS] [--keep] -- program args...
 *
 * --name waits for a window whose title contains TEXT, --title for one whose
 * title is exactly TEXT; with neither, the first top-level window counts.
 *
 * --paint MS also waits for the window's first full paint: the Damage
 * extension reports every drawing into each top-level window from its
 * creation on, and the paint is the last drawing before MS milliseconds
 * without any (the first burst of drawing after the map). The line then
 * also holds "paint_s=P", from just before the fork to that last drawing.
 *
 * Prints one line: "pid=P map_s=S map_epoch=E window=0xW name=N", where S is
 * the monotonic time from just before the fork to the MapNotify and E the
 * wall-clock time of the map. Without --keep the program is then sent
 * SIGTERM (SIGKILL after 5 s) and reaped; with --keep mapwait stays its
 * parent until it ends and exits with its status. Exit 3 when the program
 * ended before mapping a window, 4 on timeout (the program is killed). */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

/* The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME. */
static char* window_name(Display* dpy, Window w) {
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) ==
            Success && data != NULL && n > 0)
        return (char*)data;
    if (data) XFree(data);
    char* name = NULL;
    if (XFetchName(dpy, w, &name) && name) return name;
    return NULL;
}

static int ignore_errors(Display* dpy, XErrorEvent* e) {
    (void)dpy;
    (void)e;
    return 0; /* a window may vanish between its map and our property read */
}

static void stop_child(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; i++) {
        if (waitpid(pid, NULL, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

/* After the report: without --keep the program is stopped, with it
 * mapwait stays its parent until it ends and exits with its status. */
static int finish(Display* dpy, pid_t pid, int keep) {
    if (!keep) {
        stop_child(pid);
        return 0;
    }
    XCloseDisplay(dpy);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv) {
    const char* want = NULL;
    int exact = 0;
    double timeout = 60;
    int keep = 0, i = 1;
    double quiet = 0; /* --paint: seconds without drawing that end the first paint */
    for (; i < argc; i++) {
        if (!strcmp(argv[i], "--name") && i + 1 < argc) want = argv[++i];
        else if (!strcmp(argv[i], "--title") && i + 1 < argc) want = argv[++i], exact = 1;
        else if (!strcmp(argv[i], "--timeout") && i + 1 < argc) timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "--keep")) keep = 1;
        else if (!strcmp(argv[i], "--paint") && i + 1 < argc) quiet = atof(argv[++i]) / 1000;
        else if (!strcmp(argv[i], "--")) { i++; break; }
        else break;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: mapwait [--name TEXT | --title TEXT] [--timeout S] [--keep] -- program args...\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwait: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    int damageEvent = 0, damageError = 0;
    if (quiet > 0 && !XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "mapwait: the X server has no Damage extension\n");
        return 2;
    }
    XSync(dpy, False);

    double t0 = now(CLOCK_MONOTONIC);
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        execvp(argv[i], argv + i);
        _exit(127);
    }
    int fd = ConnectionNumber(dpy);
    Window mapped = 0;
    double lastPaint = 0;
    char* mapLine = NULL;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (quiet > 0 && ev.type == CreateNotify && ev.xcreatewindow.parent == root &&
                !ev.xcreatewindow.override_redirect) {
                /* Watched from its creation, so no drawing can come before the watch. */
                XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
                continue;
            }
            if (quiet > 0 && ev.type == damageEvent + XDamageNotify) {
                if (mapped && ((XDamageNotifyEvent*)&ev)->drawable == mapped) lastPaint = now(CLOCK_MONOTONIC);
                continue;
            }
            if (mapped || ev.type != MapNotify || ev.xmap.override_redirect || ev.xmap.event != root) continue;
            double t1 = now(CLOCK_MONOTONIC), epoch = now(CLOCK_REALTIME);
            char* name = window_name(dpy, ev.xmap.window);
            if (want && (!name || (exact ? strcmp(name, want) != 0 : strstr(name, want) == NULL))) {
                if (name) XFree(name);
                continue;
            }
            if (quiet > 0) {
                /* Reported once the first paint is over, below. */
                mapped = ev.xmap.window;
                mapLine = malloc(1024);
                snprintf(mapLine, 1024, "pid=%d map_s=%.6f map_epoch=%.6f window=0x%lx name=%s", (int)pid, t1 - t0,
                         epoch, ev.xmap.window, name ? name : "");
                if (name) XFree(name);
                continue;
            }
            printf("pid=%d map_s=%.6f map_epoch=%.6f window=0x%lx name=%s\n", (int)pid, t1 - t0, epoch,
                   ev.xmap.window, name ? name : "");
            fflush(stdout);
            if (name) XFree(name);
            return finish(dpy, pid, keep);
        }
        if (mapped && lastPaint > 0 && now(CLOCK_MONOTONIC) - lastPaint >= quiet) {
            printf("%s paint_s=%.6f\n", mapLine, lastPaint - t0);
            fflush(stdout);
            return finish(dpy, pid, keep);
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "mapwait: program ended before mapping a window\n");
            return 3;
        }
        double left = timeout - (now(CLOCK_MONOTONIC) - t0);
        if (left <= 0) {
            fprintf(stderr, "mapwait: no window within %.0f s\n", timeout);
            stop_child(pid);
            return 4;
        }
        struct pollfd p = {fd, POLLIN, 0};
        /* While a paint may be going on, wake often enough to see its end. */
        int step = mapped ? 2 : 50;
        poll(&p, 1, left < step / 1000.0 ? (int)(left * 1000) + 1 : step);
    }
}
