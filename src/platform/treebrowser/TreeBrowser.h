#pragma once
// A tree browser: a tree of labelled nodes drawn either hyperbolically (the
// nodes placed in the Poincaré disk, the node in focus at the centre and the
// rest shrinking toward the rim) or as a layered tree growing down, right,
// left or up. The program owns the content: it adds and removes nodes, sets
// their texts, colours and pictures, and hears of expansion, mouse and
// drag-and-drop through handlers, which run on the GUI thread before the
// call or event that raised them returns.
//
// Node ids are chosen by the browser, never reused while it lives; 0 is no
// node. The root always exists. Drawing depends on nothing but the nodes and
// the widget's size, so that the same tree looks the same offscreen.
#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "Mobius.h"
#include "UiDefs.h"

class COleDataObject;
class QTimer;

class TreeBrowser : public QWidget {
public:
    using NodeId = std::int32_t;

    enum Layout : int { kHyperbolic = 0, kTopDown = 1, kLeftRight = 2, kRightLeft = 3, kBottomUp = 4 };
    // Mouse buttons and shift states as the handlers receive them.
    enum : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
    enum : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };
    // The edge of a picture drawn in a node, in pixels at the centre.
    static constexpr int kImageSize = 45;

    explicit TreeBrowser(QWidget* parent = nullptr);
    ~TreeBrowser() override;

    // --- structure (the structure object: root 118, add 3, remove 116,
    // remove all 113, enumerate 89)
    NodeId Root() const { return m_root; }
    // A new child at the end of the parent's children; 0 for an unknown parent.
    NodeId AddChild(NodeId parent);
    // Removes the node with its subtree; the root itself stays and loses
    // its children. False for an unknown node.
    bool RemoveNode(NodeId node);
    void RemoveAllButRoot();
    bool Contains(NodeId node) const { return m_nodes.count(node) != 0; }
    // Every node, the root first, each parent before its children.
    std::vector<NodeId> Nodes() const;
    NodeId Parent(NodeId node) const;
    std::vector<NodeId> Children(NodeId node) const;
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }

    // --- node properties (139 key, 140 label, 170 label with type, 77
    // second text, 35 fill, 141 text, 72 border, 156 image, 147 size)
    void SetKey(NodeId node, const QString& key);
    QString Key(NodeId node) const;
    void SetLabel(NodeId node, const QString& text);
    QString Label(NodeId node) const;
    void SetTypeLabel(NodeId node, const QString& text);
    QString TypeLabel(NodeId node) const;
    void SetSecondText(NodeId node, const QString& text);
    QString SecondText(NodeId node) const;
    void SetFillColor(NodeId node, COLORREF c);
    COLORREF FillColor(NodeId node) const;
    void SetTextColor(NodeId node, COLORREF c);
    COLORREF TextColor(NodeId node) const;
    void SetBorderColor(NodeId node, COLORREF c);
    COLORREF BorderColor(NodeId node) const;
    void SetImageIndex(NodeId node, int index);
    int ImageIndex(NodeId node) const;
    void SetSizeValue(NodeId node, double value);
    double SizeValue(NodeId node) const;
    // The text a node shows: its label with type when type labels are on.
    QString ShownText(NodeId node) const;

    // --- appearance (171) and pictures (the image collection: 113 clears,
    // 126 appends). Pictures are drawn kImageSize square, magenta-keyed
    // pixels transparent; their indexes follow the order of appending.
    void SetShowTypeLabels(bool on);
    bool ShowTypeLabels() const { return m_showTypeLabels; }
    int AddImage(const QImage& image);
    void ClearImages();
    int ImageCount() const { return static_cast<int>(m_images.size()); }

    // --- expansion (33). Expanding a collapsed node raises the expanding
    // handler before the call returns; the handler may add children then.
    // Collapsing from the program raises nothing. A node with children
    // shows an expander (plus when collapsed, so that children not loaded
    // yet can be asked for); the user's click on it expands (raising
    // expanding) or collapses (raising collapsed).
    bool IsExpanded(NodeId node) const;
    void SetExpanded(NodeId node, bool expanded);
    // Visible: the root, and every node whose ancestors are all expanded.
    bool IsVisible(NodeId node) const;

    // --- found marks (133 with 0x40, the found set's 113)
    void SetFound(NodeId node, bool found);
    bool IsFound(NodeId node) const;
    void ClearFound();

    // --- layout (71), spacing (165), focus (158)
    void SetLayout(int layout);
    int GetLayout() const { return m_layout; }
    // Stretches the distances between nodes; values that are not positive
    // and finite are refused (false).
    bool SetSpacing(double factor);
    double Spacing() const { return m_spacing; }
    // Brings the node to the centre: in the hyperbolic layout by a Möbius
    // transformation of the disk, in the tree layouts by moving the tree.
    // Animated over a few frames when animation is on, else at once.
    void FocusNode(NodeId node);
    NodeId FocusedNode() const { return m_focus; }
    void SetAnimated(bool on) { m_animated = on; }
    bool IsAnimating() const;
    // Sets the running animation to its state at fraction t (0 to 1) of the
    // way; 1 ends it. Does nothing without an animation.
    void SetAnimationFraction(double t);
    void FinishAnimation() { SetAnimationFraction(1.0); }
    // Redraws after changes (110): lays out again what changed.
    void Refresh();

    // --- geometry, in widget coordinates, after the pending layout
    // The node's box; an empty rectangle when it is not drawn (hidden,
    // unknown, or too small at the rim of the disk).
    QRectF NodeRect(NodeId node);
    // The expander's box of a drawn node with children, else empty.
    QRectF ExpanderRect(NodeId node);
    // The node's place in the disk after the focus transformation (the
    // hyperbolic layout), or its centre in layout units (tree layouts).
    std::complex<double> DiskPosition(NodeId node);
    // The node under a point (52); 0 for none. Nearer the centre wins.
    NodeId HitTest(QPointF point);
    // The nodes drawn in the last layout.
    int DrawnCount();
    // The text drawn in the node's box: its shown text, cut with an ellipsis
    // where the box is too narrow; empty when the node is drawn without text
    // (too small at the rim) or not drawn. In the hyperbolic layout no box
    // lies over another: a box that would shrinks until it is clear (its
    // text goes when it gets small), or is not drawn.
    QString DrawnText(NodeId node);
    // Draws the browser as it is now into an image of the widget's size.
    QImage Render();

    // --- handlers
    std::function<void(NodeId)> onExpanding;                               // 32
    std::function<void(NodeId)> onCollapsed;                               // 21
    std::function<void(int button, int shift, float x, float y)> onMouseDown;  // 82
    std::function<void(int button, int shift, float x, float y)> onMouseUp;    // 84
    std::function<void()> onDblClick;                                      // 29
    // Start of a drag from a node (98): true when the handler ran a drag,
    // with the effect the drop took; the complete handler hears it then.
    std::function<bool(DROPEFFECT& effect)> onStartDrag;
    // Over (94) and drop (92): the handler sets the effect it allows.
    std::function<bool(const COleDataObject& data, DROPEFFECT& effect, int button, int shift, float x, float y)>
        onDragOver;
    std::function<bool(const COleDataObject& data, DROPEFFECT& effect, int button, int shift, float x, float y)>
        onDragDrop;
    std::function<void(DROPEFFECT effect)> onCompleteDrag;  // 90

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Node {
        NodeId parent = 0;
        std::vector<NodeId> children;
        QString key, label, typeLabel, secondText;
        COLORREF fill = 0xFFFFFF, text = 0x000000, border = 0x000000;
        int image = -1;
        double size = 0.0;
        bool expanded = true;
        bool found = false;
        // layout results
        std::complex<double> place{0.0, 0.0};  // disk point before the focus, or layout units
        std::complex<double> shown{0.0, 0.0};  // after the focus
        QRectF rect;
        double scale = 0.0;
        double weight = 1.0;    // leaves below, for the wedges
        bool visible = false;   // every ancestor expanded
        uint32_t kidsAt = 0, kidCount = 0;  // shown children in m_kids, after a layout
        double boxWidth = 0.0;  // at the full size, fitted to the label; 0: not measured yet
        bool drawn = false;
        NodeId id = 0;
    };

    // Where a drawn node's picture and text go, and the text that fits.
    struct LabelPlace {
        QRectF image;  // empty: no picture
        QRectF rect;
        QFont font;
        QString text;  // empty: no text at this size
    };
    LabelPlace PlaceLabel(const Node& n, const QFont& base, QPaintDevice* device) const;

    Node* Find(NodeId node);
    const Node* Find(NodeId node) const;
    void Touch();
    void EnsureLayout();
    void LayoutHyperbolic();
    void CollectVisible();
    void LayoutLayered();
    void PlaceShown();
    void Paint(QPainter& p);
    void ToggleByUser(NodeId node);
    void Refit(Node& n);
    double BoxWidth(Node& n);
    NodeId ExpanderAt(QPointF point);
    void StartAnimation(NodeId node);
    static int ButtonOf(Qt::MouseButtons buttons);
    static int ShiftOf(Qt::KeyboardModifiers mods);

    std::unordered_map<NodeId, Node> m_nodes;
    NodeId m_root = 0;
    NodeId m_nextId = 1;
    std::vector<QImage> m_images;
    bool m_showTypeLabels = true;
    int m_layout = kHyperbolic;
    double m_spacing = 1.0;
    bool m_animated = true;
    NodeId m_focus = 0;
    // Hyperbolic focus transformation; in tree layouts the pan (layout
    // units of the point shown at the centre).
    Mobius m_view;
    std::complex<double> m_pan{0.0, 0.0};
    bool m_hasPan = false;
    // Animation from m_animFrom toward its target.
    bool m_animating = false;
    Mobius m_animFrom;
    std::complex<double> m_animQ{0.0, 0.0};
    std::complex<double> m_panFrom{0.0, 0.0}, m_panTo{0.0, 0.0};
    double m_animT = 0.0;
    std::unique_ptr<QTimer> m_timer;
    bool m_layoutDirty = true;
    bool m_placeDirty = true;
    std::vector<NodeId> m_drawOrder;  // drawn nodes, far ones first
    std::vector<Node*> m_visible;     // visible nodes in pre-order, after a layout
    std::vector<Node*> m_kids;        // the shown children of each, together
    std::unique_ptr<QFontMetricsF> m_labelMetrics;
    // mouse state
    NodeId m_pressNode = 0;
    QPointF m_pressPoint;
    bool m_dragging = false;
};
