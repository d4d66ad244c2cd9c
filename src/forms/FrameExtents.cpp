/*
 * Asks the X11 window manager how wide its frame around a window will be, and hands the widths
 * back as margins in device-independent pixels. The entry point first checks that a live manager
 * offers the request, then sends it through the root window and polls the window's own property
 * until four values appear or the time runs out. A step that cannot go on yields an empty optional
 * instead of an error. The calling thread blocks meanwhile, since the property reads are round
 * trips to the X server.
 */
#include "FrameExtents.h"

#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace forms {

namespace {

// The window manager answers at once; a manager that offers the request but never answers must
// not hold the window back for long.
constexpr int answerWaitMilliseconds = 500;
constexpr int pollMilliseconds = 2;

// xcb allocates replies with malloc and leaves them to the caller, so they must be released with
// free, not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  // The 0 means the server creates the atom if no client has named it yet. The name goes out with
  // its length and without a terminating zero.
  const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of the given type; empty when it is not set.
std::vector<uint32_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                               xcb_atom_t type) {
  // The limit of 4096 counts 32-bit units, so at most 16384 bytes come back and a longer list is
  // cut off there. The null error pointer means a failed request shows up only as a null reply.
  const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 16 bytes make 4 values. The values are copied because the reply is
  // freed on return.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager runs (its check window names itself, so a property left behind by one that
// has gone does not count) and offers the frame-extents request.
bool windowManagerAnswersFrameRequests(xcb_connection_t* connection, xcb_window_t root,
                                       xcb_atom_t request) {
  const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
  const std::vector<uint32_t> checkWindow = property(connection, root, check, XCB_ATOM_WINDOW);
  if (checkWindow.size() != 1) return false;
  const std::vector<uint32_t> itself =
      property(connection, checkWindow.front(), check, XCB_ATOM_WINDOW);
  // The check window must carry the same property holding its own id; a destroyed window gives an
  // empty list, which differs from the one id read from the root.
  if (itself != checkWindow) return false;
  const std::vector<uint32_t> supported =
      property(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  return std::find(supported.begin(), supported.end(), request) != supported.end();
}

void sendRequest(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                 xcb_atom_t request) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  // The event goes to the root window with the substructure masks, because that is where a window
  // manager listens; message.window says which window is meant.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom, in the display's pixels.
std::optional<QMargins> awaitExtents(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
  const QDeadlineTimer deadline(answerWaitMilliseconds);
  while (true) {
    // The property is read before the deadline is checked, so at least one read takes place.
    const std::vector<uint32_t> values = property(connection, window, extents, XCB_ATOM_CARDINAL);
    if (values.size() == 4) {
      // QMargins takes left, top, right, bottom, hence the swapped middle indices: values 1, 2,
      // 30, 4 become left 1, top 30, right 2, bottom 4.
      return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]),
                      static_cast<int>(values[1]), static_cast<int>(values[3]));
    }
    if (deadline.hasExpired()) return std::nullopt;
    QThread::msleep(pollMilliseconds);
  }
}

QMargins inDeviceIndependentPixels(const QMargins& margins, qreal ratio) {
  // Rounds to the nearest whole pixel: at a ratio of 1.5, 37 display pixels become 25.
  const auto scaled = [ratio](int pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
  return {scaled(margins.left()), scaled(margins.top()), scaled(margins.right()),
          scaled(margins.bottom())};
}

}  // namespace

std::optional<QMargins> FrameExtentsBeforeShowing(QWidget& window) {
  if (!window.isWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  // winId() creates the native window if needed, so the request has an id to name and
  // windowHandle() below can supply the ratio.
  const auto native = static_cast<xcb_window_t>(window.winId());
  if (!screen || !native) return std::nullopt;
  const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  if (!windowManagerAnswersFrameRequests(connection, screen->root, request)) return std::nullopt;
  sendRequest(connection, screen->root, native, request);
  const std::optional<QMargins> extents = awaitExtents(connection, native);
  if (!extents) return std::nullopt;
  const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1.0;
  return inDeviceIndependentPixels(*extents, ratio);
}

}  // namespace forms
