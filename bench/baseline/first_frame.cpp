// Start-up as the X server sees it: starts a program, waits for its window
// (the top-level window whose _NET_WM_PID is the program's) to be shown and
// for a picture in it, then ends the program.
//
//   first_frame [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Prints "window after N ms" and "picture after N ms", both counted from
// just before the program is started. A picture is the first moment any
// of a few points spread over the window is not black: an X window shows
// black, or the black of the screen behind it, until the program's first
// frame reaches it. Exits with 1 when no picture comes in time or the
// program ends first, with 2 for a wrong command line or no X display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A window may go away between two requests; such errors are expected.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

long windowPid(Display* d, Window w, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && count == 1)
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

// The shown top-level window of that process, or None.
Window findWindow(Display* d, pid_t pid, Atom pidAtom) {
  Window root = DefaultRootWindow(d), parent = None, *children = nullptr;
  unsigned int n = 0;
  Window found = None;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return None;
  for (unsigned int i = 0; i < n && found == None; ++i) {
    if (windowPid(d, children[i], pidAtom) != pid) continue;
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width > 0 && a.height > 0)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

bool showsPicture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  static const double points[][2] = {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  for (const auto& p : points) {
    const int x = static_cast<int>(p[0] * a.width), y = static_cast<int>(p[1] * a.height);
    XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) continue;
    const unsigned long px = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    if ((px & 0xFFFFFFul) != 0) return true;
  }
  return false;
}

void endProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int usage(const char* why) {
  std::fprintf(stderr, "first_frame: %s\nusage: first_frame [--timeout SECONDS] -- PROGRAM [ARGS...]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double timeoutMs = 10000;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const double s = std::strtod(argv[++i], &end);
      if (!end || *end || !(s > 0)) return usage("--timeout takes a positive number of seconds");
      timeoutMs = s * 1000;
    } else {
      return usage((std::string("unknown argument ") + argv[i]).c_str());
    }
  }
  if (i >= argc) return usage("no program given");

  Display* d = XOpenDisplay(nullptr);
  if (!d) return usage("cannot open the X display");
  XSetErrorHandler(ignoreErrors);
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);

  std::fflush(stdout);
  const double start = nowMs();
  const pid_t pid = fork();
  if (pid < 0) return usage("cannot start a process");
  if (pid == 0) {
    execvp(argv[i], argv + i);
    std::fprintf(stderr, "first_frame: cannot run %s: %s\n", argv[i], std::strerror(errno));
    _exit(127);
  }

  // The window is looked for afresh each time: a program may replace its
  // first window (SDL does when it changes renderer).
  bool shown = false;
  int result = 1;
  while (nowMs() - start < timeoutMs) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::printf("the program ended before its first frame\n");
      XCloseDisplay(d);
      return 1;
    }
    const Window win = findWindow(d, pid, pidAtom);
    if (win != None && !shown) {
      shown = true;
      std::printf("window after %.1f ms\n", nowMs() - start);
    }
    if (win != None && showsPicture(d, win)) {
      std::printf("picture after %.1f ms\n", nowMs() - start);
      result = 0;
      break;
    }
    usleep(500);
  }
  if (result != 0) std::printf("no picture within %.0f s\n", timeoutMs / 1000);
  std::fflush(stdout);
  endProgram(pid);
  XCloseDisplay(d);
  return result;
}
