// TAlphaForm: the base form of every Halvane window. An option word given at
// construction switches on fading, the tiled background, snapping, docking
// and centring. Qt's event handlers call the operations below by their own
// names, and each operation does its own work first and then the inherited
// one (which fires the window's own handler, such as FormShow or FormClose).
#pragma once

#include <QAccessible>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "alphaform/alpha_thread.h"
#include "dock/dock_object.h"
#include "dock/dock_rules.h"
#include "dock/drag_dock_object.h"
#include "window_utils/snap_rules.h"
#include "window_utils/snapping.h"

class QMenu;
class QMouseEvent;
class QAction;

// The option word.
enum : uint32_t {
    afFade = 0x0001,
    afFadeOnOverlap = 0x0002,
    afCenterOnShow = 0x0004,
    afCenterOnSet = 0x0008,
    afDockable = 0x0010,
    afDockMenu = 0x0020,
    afFocusOnShow = 0x0040,
    afForeground = 0x0080,
    afSnapTarget = 0x0100,
    afSnap = 0x0200,
    afSnapDrag = 0x0400,
    afNoComposited = 0x0800,
    afTiledBackground = 0x1000,
};

// Unit-level values shared by all forms.
extern const bool FadeEnabled;  // false: windows stay opaque
extern const bool SnapEnabled;
extern bool UserMoving;
constexpr uint8_t ActiveAlpha = 255;
constexpr uint8_t InactiveAlpha = 128;
constexpr uint8_t FaintAlpha = 50;

enum class TDragKind { dkDrag, dkDock };
enum class TDragMode { dmManual, dmAutomatic };

// The alpha state of a form's window, which the fade worker drives from its
// own thread: every member is atomic, and the window is reached through the
// thread-safe platform setter. A member of the form of its own (not the form
// itself), so the worker never calls through the form's changing vtable.
class TWindowAlpha final : public TAlphaTarget {
public:
    bool AlphaBlend() const override { return Blend.load(); }
    uint8_t AlphaBlendValue() const override { return Value.load(); }
    void SetAlphaBlendValue(uint8_t alpha) override;

    std::atomic<bool> Blend{false};
    std::atomic<uint8_t> Value{255};
    std::atomic<uintptr_t> NativeWindow{0};  // 0: no window the platform can reach
};

class TAlphaForm : public QWidget, public TSnapForm {
    Q_OBJECT
public:
    // owner: the owning widget, or nullptr for a window owned by the
    // application. The form is a top-level window either way.
    TAlphaForm(QWidget* owner, uint32_t options);
    ~TAlphaForm() override;

    void SetOptions(uint32_t options);
    uint32_t Options() const override { return FOptions; }

    virtual void ShowForm();
    // What a screen reader calls the window: a frame (Window), or a dialog.
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::Window; }
    void ShowDocked(QWidget* site, TAlign side);
    void Undock();
    // The application's main form: the first form created, as the class
    // library's MainForm is; nullptr without an application or a form.
    static QWidget* MainFormHandle();
    static void PostRedock(QWidget* control, QWidget* site);

    // The alpha value the fade worker drives. Safe from any thread.
    bool AlphaBlend() const { return FAlpha.AlphaBlend(); }
    // Switches blending on or off (the class library's AlphaBlend property);
    // SetOptions gives it FadeEnabled. Off, the window is opaque again.
    void SetAlphaBlend(bool blend);
    uint8_t AlphaBlendValue() const { return FAlpha.AlphaBlendValue(); }
    void SetAlphaBlendValue(uint8_t alpha) { FAlpha.SetAlphaBlendValue(alpha); }

    TAlphaThread* FadeThread() const { return FFadeThread.get(); }
    TDragKind DragKind() const { return FDragKind; }
    TDragMode DragMode() const { return FDragMode; }
    bool AutoScroll() const { return FAutoScroll; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    // Not docked into a site: a top-level window.
    bool Floating() const override;

    // The forms of the application in creation order (the components the
    // application object owns), for activation and snapping.
    static const std::vector<TAlphaForm*>& Forms();

    // Moves and resizes made by code. Each proposes the new outer rectangle
    // to the snapping hook (WindowPosChanging) before Qt applies it, as the
    // system does for every position change on Windows. They hide QWidget's
    // own, so the hook sees the calls made through a TAlphaForm (or derived)
    // reference; a call through a plain QWidget pointer bypasses it. Where
    // the system itself reports position changes (Windows), these pass the
    // call on unchanged and the system's report runs the hook.
    void move(int x, int y);
    void move(const QPoint& position) { move(position.x(), position.y()); }
    void resize(int width, int height);
    void resize(const QSize& size) { resize(size.width(), size.height()); }
    void setGeometry(int x, int y, int width, int height);
    void setGeometry(const QRect& rect) { setGeometry(rect.x(), rect.y(), rect.width(), rect.height()); }
    // The outer rectangle in one go (the system's MoveWindow): left, top and
    // the size of the window with its frame.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

protected:
    // The operations Qt's handlers call.
    virtual void DoShow();
    virtual void DoClose(bool& accept);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    virtual void Resizing();
    // Native messages: true when handled and not to be passed on. Windows:
    // the position changes and the start and end of a user's move or size
    // (alphaform_win.cpp). Linux sends none the form handles.
    virtual bool WndProc(const QByteArray& eventType, void* message, qintptr* result);
    // Dock drags (used by the dock drag object).
    virtual void DoStartDock(TDragDockObjectPtr& dragObject);
    virtual void DoEndDock(QWidget* target, int x, int y);

    // The window's own handlers, fired by the inherited operations.
    virtual void FormShow() {}
    virtual void FormClose() {}
    // The window's destroy handler. Qt cannot call a derived override from
    // the base destructor, so a window that needs one calls FormDestroy()
    // from its own destructor.
    virtual void FormDestroy() {}
    virtual void FormStartDock(TDragDockObjectPtr& /*dragObject*/) {}
    virtual void FormEndDock(QWidget* /*target*/, int /*x*/, int /*y*/) {}

    // With a Shift key down at activation: the first other visible, enabled
    // form (in creation order) whose outer rectangle holds the cursor,
    // edges included; nullptr when none does.
    TAlphaForm* FormUnderCursor(const QPoint& cursor) const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void customEvent(QEvent* event) override;
    bool event(QEvent* event) override;  // the automatic dock drag, then Qt's dispatch
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private slots:
    void PM_DockClick();
    void PM_DockableClick();
    void PM_UnDockClick();
    void PM_DockFormPopup();

private:
    // Snapping's view of the form.
    QWidget* SnapWidget() override { return this; }
    bool SnapGroupMoved() const override { return GroupMoved; }
    void SetSnapGroupMoved(bool moved) override { GroupMoved = moved; }

    void ManualDock(QWidget* site, TAlign side);
    void ManualFloat(const QRect& frame);
    bool DockDragMouse(QMouseEvent* event);
    void StartDockDrag();
    void EndDockDrag(const QPoint& cursor, bool drop);
    void DockDrop(TDragDockObject& object, QWidget* target, int x, int y);
    void UpdateNativeWindow();
    // Gives the window the composited style (SetOptions' step 3), creating
    // it if need be; again whenever Qt makes a new native window for it.
    void SetCompositedStyle();
    // Rewrites a proposed outer rectangle before it is applied: snapping,
    // and during a drag of an afSnapDrag form the group move.
    void WindowPosChanging(TWindowPos& pos);
    // Whether the form's own move, resize, setGeometry and SetBounds run the
    // hook: where the system does not report a position change before it is
    // applied (Linux), for a top-level form that snaps. Never on Windows,
    // whose WM_WINDOWPOSCHANGING runs the hook for every change.
    bool HooksMovesByCode() const;
    // Runs the hook on a move or resize made by code; true when it rewrote
    // `pos`, which ApplyBounds then applies.
    bool ProposeBounds(TWindowPos& pos);
    void ApplyBounds(const TWindowPos& pos);

    uint32_t FOptions = 0;
    bool FComposited = false;  // the window is to keep WS_EX_COMPOSITED
    QWidget* FOwner = nullptr;
    TWindowAlpha FAlpha;
    std::unique_ptr<TAlphaThread> FFadeThread;  // after FAlpha: joined before it goes
    bool Docking = false;
    bool UserFloated = false;
    bool GroupMoved = false;
    int FloatHeight = 0, FloatWidth = 0;
    TAlign DockSide = TAlign::alLeft;
    QPointer<QWidget> LastDockSite;  // a site destroyed since reads as none
    QMargins FloatFrame;             // the window frame around the form when it last floated
    TDockDrag FDockDrag;
    TDragKind FDragKind = TDragKind::dkDrag;
    TDragMode FDragMode = TDragMode::dmManual;
    bool FAutoScroll = false;
    QMenu* FPopupMenu = nullptr;
    QMenu* PM_DockForm = nullptr;
    QAction* PM_Dockable = nullptr;
    QAction* PM_Dock = nullptr;
    QAction* PM_UnDock = nullptr;
};
