// TAlphaForm: the base form of every Halvane window. An option word given at
// construction switches on fading, the tiled background, snapping, docking
// and centring. Qt's event handlers call the operations below by their own
// names, and each operation does its own work first and then the inherited
// one (which fires the window's own handler, such as FormShow or FormClose).
#pragma once

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QAction;
class TAlphaThread;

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
enum class TAlign { alNone, alLeft, alRight, alTop, alBottom, alClient };

class TAlphaForm : public QWidget {
    Q_OBJECT
public:
    TAlphaForm(QWidget* owner, uint32_t options);
    ~TAlphaForm() override;

    void SetOptions(uint32_t options);
    uint32_t Options() const { return FOptions; }

    virtual void ShowForm();
    void ShowDocked(QWidget* site, TAlign side);
    void Undock();
    static QWidget* MainFormHandle();
    static void PostRedock(QWidget* control, QWidget* site);

    // The alpha value the fade worker drives. Safe from any thread.
    bool AlphaBlend() const { return FAlphaBlend; }
    uint8_t AlphaBlendValue() const { return FAlphaBlendValue.load(); }
    void SetAlphaBlendValue(uint8_t alpha);

    TAlphaThread* FadeThread() const { return FFadeThread.get(); }
    TDragKind DragKind() const { return FDragKind; }
    TDragMode DragMode() const { return FDragMode; }
    bool AutoScroll() const { return FAutoScroll; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    bool Floating() const;

    // The forms of the application in creation order (the components the
    // application object owns), for activation and snapping.
    static const std::vector<TAlphaForm*>& Forms();

protected:
    // The operations Qt's handlers call.
    virtual void DoShow();
    virtual void DoClose(bool& accept);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    virtual void Resizing();
    // Native messages (snapping, redocking): true when handled and not to be
    // passed on.
    virtual bool WndProc(const QByteArray& eventType, void* message, qintptr* result);

    // The window's own handlers, fired by the inherited operations.
    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    uint32_t FOptions = 0;
    std::unique_ptr<TAlphaThread> FFadeThread;
    bool FAlphaBlend = false;
    std::atomic<uint8_t> FAlphaBlendValue{255};
    bool Docking = false;
    bool UserFloated = false;
    bool GroupMoved = false;
    int FloatHeight = 0, FloatWidth = 0;
    TAlign DockSide = TAlign::alLeft;
    QWidget* LastDockSite = nullptr;
    TDragKind FDragKind = TDragKind::dkDrag;
    TDragMode FDragMode = TDragMode::dmManual;
    bool FAutoScroll = false;
    QMenu* FPopupMenu = nullptr;
    QMenu* PM_DockForm = nullptr;
    QAction* PM_Dockable = nullptr;
    QAction* PM_Dock = nullptr;
    QAction* PM_UnDock = nullptr;
};
