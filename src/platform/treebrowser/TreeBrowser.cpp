#include "TreeBrowser.h"

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "COleDataObject.h"
#include "QtColor.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Box of a node at the centre of the disk and in the tree layouts.
constexpr double kBoxWidth = 170.0;
constexpr double kBoxHeight = 50.0;
// The widest box a long label gets.
constexpr double kMaxBoxWidth = 420.0;
// The label's size at the centre of the disk and in the tree layouts.
constexpr int kLabelPixels = 12;
// Below this scale a node at the rim is not drawn.
constexpr double kMinScale = 0.03;
// The widest wedge a child sees its subtree in.
constexpr double kWedgeCap = kPi * 0.9;
constexpr int kAnimationFrames = 20;
constexpr int kAnimationIntervalMs = 16;
constexpr double kMargin = 8.0;
// A box at the rim is never lower than this; one that finds no room at
// this size is left out. A box that meets another shrinks by the step.
constexpr double kLeastBoxHeight = 5.0;
constexpr double kShrinkStep = 0.85;
// Room kept between two boxes.
constexpr double kBoxGap = 1.0;

// The boxes placed so far, bucketed on a grid: whether a new one meets any.
class BoxGrid {
public:
    bool Hits(const QRectF& box) const
    {
        const QRectF wide = box.adjusted(-kBoxGap, -kBoxGap, kBoxGap, kBoxGap);
        bool hit = false;
        Cells(wide, [&](int64_t cell) {
            auto found = m_cells.find(cell);
            if (hit || found == m_cells.end())
                return;
            for (const QRectF& other : found->second)
                if (other.intersects(wide)) {
                    hit = true;
                    return;
                }
        });
        return hit;
    }
    void Add(const QRectF& box)
    {
        Cells(box, [&](int64_t cell) { m_cells[cell].push_back(box); });
    }

private:
    static constexpr double kCell = 64.0;
    template <class Visit>
    static void Cells(const QRectF& r, Visit&& visit)
    {
        const int x0 = static_cast<int>(std::floor(r.left() / kCell)), x1 = static_cast<int>(std::floor(r.right() / kCell));
        const int y0 = static_cast<int>(std::floor(r.top() / kCell)), y1 = static_cast<int>(std::floor(r.bottom() / kCell));
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                visit((static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y));
    }
    std::unordered_map<int64_t, std::vector<QRectF>> m_cells;
};

}  // namespace

TreeBrowser::TreeBrowser(QWidget* parent) : QWidget(parent), m_timer(std::make_unique<QTimer>()) {
    m_root = m_nextId++;
    m_nodes[m_root].id = m_root;
    setAcceptDrops(true);
    setMouseTracking(false);
    setAutoFillBackground(false);
    m_timer->setInterval(kAnimationIntervalMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, this, [this] {
        SetAnimationFraction(std::min(1.0, m_animT + 1.0 / kAnimationFrames));
    });
}

TreeBrowser::~TreeBrowser() = default;

TreeBrowser::Node* TreeBrowser::Find(NodeId node) {
    auto it = m_nodes.find(node);
    return it == m_nodes.end() ? nullptr : &it->second;
}

const TreeBrowser::Node* TreeBrowser::Find(NodeId node) const {
    auto it = m_nodes.find(node);
    return it == m_nodes.end() ? nullptr : &it->second;
}

void TreeBrowser::Touch() {
    m_layoutDirty = true;
    update();
}

// ---------------------------------------------------------------- structure

TreeBrowser::NodeId TreeBrowser::AddChild(NodeId parent) {
    Node* p = Find(parent);
    if (!p || m_nextId == INT32_MAX)
        return 0;
    NodeId id = m_nextId++;
    p->children.push_back(id);
    Node& n = m_nodes[id];
    n.parent = parent;
    n.id = id;
    Touch();
    return id;
}

bool TreeBrowser::RemoveNode(NodeId node) {
    Node* n = Find(node);
    if (!n)
        return false;
    std::vector<NodeId> stack(n->children.begin(), n->children.end());
    n->children.clear();
    while (!stack.empty()) {
        NodeId id = stack.back();
        stack.pop_back();
        auto it = m_nodes.find(id);
        if (it == m_nodes.end())
            continue;
        stack.insert(stack.end(), it->second.children.begin(), it->second.children.end());
        if (m_focus == id)
            m_focus = 0;
        if (m_pressNode == id)
            m_pressNode = 0;
        m_nodes.erase(it);
    }
    if (node != m_root) {
        Node* p = Find(n->parent);
        if (p)
            p->children.erase(std::remove(p->children.begin(), p->children.end(), node), p->children.end());
        if (m_focus == node)
            m_focus = 0;
        if (m_pressNode == node)
            m_pressNode = 0;
        m_nodes.erase(node);
    }
    Touch();
    return true;
}

void TreeBrowser::RemoveAllButRoot() { RemoveNode(m_root); }

std::vector<TreeBrowser::NodeId> TreeBrowser::Nodes() const {
    std::vector<NodeId> out;
    out.reserve(m_nodes.size());
    std::vector<NodeId> stack{m_root};
    while (!stack.empty()) {
        NodeId id = stack.back();
        stack.pop_back();
        out.push_back(id);
        const Node* n = Find(id);
        stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
    return out;
}

TreeBrowser::NodeId TreeBrowser::Parent(NodeId node) const {
    const Node* n = Find(node);
    return n ? n->parent : 0;
}

std::vector<TreeBrowser::NodeId> TreeBrowser::Children(NodeId node) const {
    const Node* n = Find(node);
    return n ? n->children : std::vector<NodeId>{};
}

// --------------------------------------------------------------- properties

// A label's width decides its node's box: a new one is measured again.
#define TB_PROPERTY(Setter, Getter, ArgType, Type, field, Default, refit) \
    void TreeBrowser::Setter(NodeId node, ArgType value) {             \
        if (Node* n = Find(node)) {                                 \
            n->field = value;                                       \
            if (refit)                                              \
                Refit(*n);                                          \
            update();                                               \
        }                                                           \
    }                                                               \
    Type TreeBrowser::Getter(NodeId node) const {                   \
        const Node* n = Find(node);                                 \
        return n ? n->field : Default;                              \
    }

TB_PROPERTY(SetKey, Key, const QString&, QString, key, QString(), false)
TB_PROPERTY(SetLabel, Label, const QString&, QString, label, QString(), true)
TB_PROPERTY(SetTypeLabel, TypeLabel, const QString&, QString, typeLabel, QString(), true)
TB_PROPERTY(SetSecondText, SecondText, const QString&, QString, secondText, QString(), false)
TB_PROPERTY(SetFillColor, FillColor, COLORREF, COLORREF, fill, 0, false)
TB_PROPERTY(SetTextColor, TextColor, COLORREF, COLORREF, text, 0, false)
TB_PROPERTY(SetBorderColor, BorderColor, COLORREF, COLORREF, border, 0, false)
TB_PROPERTY(SetImageIndex, ImageIndex, int, int, image, -1, false)
TB_PROPERTY(SetSizeValue, SizeValue, double, double, size, 0.0, false)
#undef TB_PROPERTY

QString TreeBrowser::ShownText(NodeId node) const {
    const Node* n = Find(node);
    if (!n)
        return {};
    return m_showTypeLabels ? n->typeLabel : n->label;
}

void TreeBrowser::SetShowTypeLabels(bool on) {
    if (m_showTypeLabels == on)
        return;
    m_showTypeLabels = on;
    for (auto& [id, n] : m_nodes)
        Refit(n);
    update();
}

void TreeBrowser::Refit(Node& n) {
    n.boxWidth = 0.0;
    // The tree layouts space their rows by the widest box.
    if (m_layout == kHyperbolic)
        m_placeDirty = true;
    else
        m_layoutDirty = true;
}

// Room for the picture, the label at the full size and the expander,
// within a minimum and maximum width.
double TreeBrowser::BoxWidth(Node& n) {
    if (n.boxWidth <= 0.0) {
        if (!m_labelMetrics) {
            QFont f = font();
            f.setPixelSize(kLabelPixels);
            m_labelMetrics = std::make_unique<QFontMetricsF>(f);
        }
        const double text = m_labelMetrics->horizontalAdvance(m_showTypeLabels ? n.typeLabel : n.label);
        n.boxWidth = std::clamp(kImageSize + text + 26.0, kBoxWidth, kMaxBoxWidth);
    }
    return n.boxWidth;
}

int TreeBrowser::AddImage(const QImage& image) {
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    // Magenta is the transparency key of every picture.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
    }
    if (img.width() != kImageSize || img.height() != kImageSize)
        img = img.scaled(kImageSize, kImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.push_back(img);
    update();
    return static_cast<int>(m_images.size()) - 1;
}

void TreeBrowser::ClearImages() {
    m_images.clear();
    update();
}

// ---------------------------------------------------------------- expansion

bool TreeBrowser::IsExpanded(NodeId node) const {
    const Node* n = Find(node);
    return n && n->expanded;
}

void TreeBrowser::SetExpanded(NodeId node, bool expanded) {
    Node* n = Find(node);
    if (!n || n->expanded == expanded)
        return;
    if (expanded && onExpanding)
        onExpanding(node);
    // The handler may have changed the tree; look the node up again.
    n = Find(node);
    if (!n)
        return;
    n->expanded = expanded;
    Touch();
}

bool TreeBrowser::IsVisible(NodeId node) const {
    const Node* n = Find(node);
    if (!n)
        return false;
    while (n->parent) {
        const Node* p = Find(n->parent);
        if (!p || !p->expanded)
            return false;
        n = p;
    }
    return true;
}

void TreeBrowser::ToggleByUser(NodeId node) {
    Node* n = Find(node);
    if (!n)
        return;
    if (n->expanded) {
        n->expanded = false;
        Touch();
        if (onCollapsed)
            onCollapsed(node);
    } else {
        SetExpanded(node, true);
    }
}

// ------------------------------------------------------------------- found

void TreeBrowser::SetFound(NodeId node, bool found) {
    if (Node* n = Find(node)) {
        n->found = found;
        update();
    }
}

bool TreeBrowser::IsFound(NodeId node) const {
    const Node* n = Find(node);
    return n && n->found;
}

void TreeBrowser::ClearFound() {
    for (auto& [id, n] : m_nodes)
        n.found = false;
    update();
}

// ------------------------------------------------------- layout and focus

void TreeBrowser::SetLayout(int layout) {
    if (layout < kHyperbolic || layout > kBottomUp || layout == m_layout)
        return;
    m_layout = layout;
    m_animating = false;
    m_timer->stop();
    Touch();
}

bool TreeBrowser::SetSpacing(double factor) {
    if (!std::isfinite(factor) || factor <= 0.0)
        return false;
    m_spacing = factor;
    Touch();
    return true;
}

void TreeBrowser::Refresh() { update(); }

void TreeBrowser::FocusNode(NodeId node) {
    if (!Find(node))
        return;
    EnsureLayout();
    if (!m_animated) {
        m_animating = false;
        m_timer->stop();
        m_focus = node;
        m_placeDirty = true;
        update();
        return;
    }
    StartAnimation(node);
}

void TreeBrowser::StartAnimation(NodeId node) {
    Node* n = Find(node);
    // Start from what is shown now, an animation under way included.
    if (m_layout == kHyperbolic) {
        m_animFrom = m_view;
        m_animQ = m_view(n->place);
    } else {
        m_panFrom = m_pan;
        m_panTo = n->place;
    }
    m_focus = node;
    m_animating = true;
    m_animT = 0.0;
    m_timer->start();
}

bool TreeBrowser::IsAnimating() const { return m_animating; }

void TreeBrowser::SetAnimationFraction(double t) {
    if (!m_animating)
        return;
    t = std::clamp(t, 0.0, 1.0);
    m_animT = t;
    if (m_layout == kHyperbolic)
        m_view = (Mobius::Translation(-HyperbolicFraction(m_animQ, t)) * m_animFrom).Normalized();
    else
        m_pan = m_panFrom + (m_panTo - m_panFrom) * t;
    if (t >= 1.0) {
        m_animating = false;
        m_timer->stop();
    }
    m_placeDirty = true;
    update();
}

void TreeBrowser::EnsureLayout() {
    if (m_layoutDirty) {
        if (m_layout == kHyperbolic)
            LayoutHyperbolic();
        else
            LayoutLayered();
        m_layoutDirty = false;
        m_placeDirty = true;
    }
    if (m_placeDirty) {
        PlaceShown();
        m_placeDirty = false;
    }
}

// Each node is placed in the disk from its own point of view: its parent
// lies toward angle pi, and its subtree within a wedge around angle 0. A
// child takes a share of the wedge by the leaves below it and sits at a
// fixed hyperbolic distance r along the middle of its share; the share's
// edges, seen from the child, bound the child's own wedge, so subtrees never
// overlap.
//
// Seen from the child, the edges of a share of width w lie at +-h with
// tan(h / 2) = (1 + r) / (1 - r) * tan(w / 4) (the translation by r along
// the middle maps the rim to itself that way), so every wedge is symmetric
// and one sincos and one atan2 per child do. The directions of the shares
// are half-angle rotations advanced by products of unit numbers.
void TreeBrowser::LayoutHyperbolic()
{
    CollectVisible();
    for (auto it = m_visible.rbegin(); it != m_visible.rend(); ++it) {
        Node& n = **it;
        double w = 0.0;
        for (uint32_t k = 0; k < n.kidCount; ++k)
            w += m_kids[n.kidsAt + k]->weight;
        n.weight = std::max(1.0, w);
    }
    struct Frame {
        Node* node;
        Mobius local;
        double half;  // the wedge is [-half, half]
    };
    std::vector<Frame> stack;
    stack.reserve(m_visible.size());
    stack.push_back({&m_nodes[m_root], Mobius::Identity(), kPi});
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        Node& n = *f.node;
        n.place = f.local(0.0);
        if (n.kidCount == 0)
            continue;
        Node* const* kids = &m_kids[n.kidsAt];
        double total = 0.0;
        for (uint32_t k = 0; k < n.kidCount; ++k)
            total += kids[k]->weight;
        const double d = m_spacing * (1.2 + 0.3 * std::log1p(static_cast<double>(n.kidCount)));
        const double r = std::tanh(d / 2.0);
        const double widen = (1.0 + r) / (1.0 - r);
        const double norm = 1.0 / std::sqrt(1.0 - r * r);
        const std::complex<double> la = f.local.a * norm, lb = f.local.b * norm;
        // e^(i a / 2) for the edge a where the next share starts.
        std::complex<double> edge = std::polar(1.0, -f.half / 2.0);
        const double perWeight = 2.0 * f.half / total;
        // Siblings of one weight (leaves, mostly) take the same turn and
        // wedge; a leaf needs no wedge and is placed at once.
        double lastWeight = -1.0, wedge = -1.0;
        std::complex<double> turn;
        for (uint32_t k = 0; k < n.kidCount; ++k) {
            Node* child = kids[k];
            if (child->weight != lastWeight) {
                lastWeight = child->weight;
                const double quarter = perWeight * child->weight / 4.0;
                turn = {std::cos(quarter), std::sin(quarter)};
                wedge = -1.0;
            }
            // The middle of the share, as a half angle: the child's step is
            // the rotation to the middle, then the translation by r, that
            // is the matrix mid * [[1, r], [r, 1]] composed onto the parent's.
            const std::complex<double> mid = edge * turn;
            const std::complex<double> midBar = std::conj(mid);
            const Mobius local{la * mid + r * lb * midBar, r * la * mid + lb * midBar};
            if (child->kidCount == 0) {
                child->place = local(0.0);
            } else {
                if (wedge < 0.0) {
                    wedge = std::min(2.0 * std::atan2(widen * turn.imag(), turn.real()), kWedgeCap);
                    if (!(wedge > 0.0))
                        wedge = kWedgeCap;
                }
                stack.push_back({child, local, wedge});
            }
            // On to the share's far edge; one Newton step keeps it a unit.
            edge = mid * turn;
            edge *= (3.0 - std::norm(edge)) / 2.0;
        }
    }
}

// The visible nodes in pre-order, each marked, with their children's
// nodes in m_kids; the rest unmarked.
void TreeBrowser::CollectVisible()
{
    for (auto& [id, n] : m_nodes) {
        n.visible = false;
        n.drawn = false;
        n.kidCount = 0;
    }
    m_visible.clear();
    m_visible.reserve(m_nodes.size());
    m_kids.clear();
    m_kids.reserve(m_nodes.size());
    std::vector<Node*> stack{&m_nodes[m_root]};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->visible = true;
        m_visible.push_back(n);
        if (!n->expanded || n->children.empty())
            continue;
        n->kidsAt = static_cast<uint32_t>(m_kids.size());
        n->kidCount = static_cast<uint32_t>(n->children.size());
        for (NodeId c : n->children)
            m_kids.push_back(&m_nodes[c]);
        for (uint32_t k = n->kidCount; k-- > 0;)
            stack.push_back(m_kids[n->kidsAt + k]);
    }
}

// Leaves take successive slots along the tree; a parent stands over the
// middle of its children, each level one step further out.
void TreeBrowser::LayoutLayered()
{
    CollectVisible();
    double widest = kBoxWidth;
    for (Node* n : m_visible)
        widest = std::max(widest, BoxWidth(*n));
    double along = (m_layout == kTopDown || m_layout == kBottomUp) ? widest + 20.0 : kBoxHeight + 12.0;
    double across = (m_layout == kTopDown || m_layout == kBottomUp) ? kBoxHeight + 40.0 : widest + 50.0;
    along *= m_spacing;
    across *= m_spacing;
    std::unordered_map<NodeId, int> depth;
    std::unordered_map<NodeId, double> slot;
    depth[m_root] = 0;
    for (Node* n : m_visible)
        for (NodeId c : n->children)
            depth[c] = depth[n->id] + 1;
    double next = 0.0;
    // Leaves in pre-order get slots; parents after their children.
    for (Node* n : m_visible)
        if (!n->expanded || n->children.empty())
            slot[n->id] = next++;
    for (auto it = m_visible.rbegin(); it != m_visible.rend(); ++it) {
        Node& n = **it;
        if (slot.count(n.id) == 0)
            slot[n.id] = (slot[n.children.front()] + slot[n.children.back()]) / 2.0;
        double a = slot[n.id] * along, c = depth[n.id] * across;
        switch (m_layout) {
        case kTopDown: n.place = {a, c}; break;
        case kBottomUp: n.place = {a, -c}; break;
        case kLeftRight: n.place = {c, a}; break;
        default: n.place = {-c, a}; break;
        }
    }
}

void TreeBrowser::PlaceShown()
{
    m_drawOrder.clear();
    const double w = width(), h = height();
    const QPointF centre(w / 2.0, h / 2.0);
    for (Node* n : m_visible)
        n->drawn = false;
    Node* focus = m_focus ? Find(m_focus) : nullptr;
    // A focused node that a collapse hid hands the focus to its nearest
    // ancestor still shown: what stays open stays in sight.
    while (focus && !focus->visible && focus->parent)
        focus = Find(focus->parent);
    if (focus && !m_animating)
        m_focus = focus->id;
    const bool focusShown = focus && focus->visible;
    if (m_layout == kHyperbolic) {
        // The focused node stays at the centre when the tree changes; the
        // disk keeps its turn.
        if (!m_animating && focusShown) {
            std::complex<double> q = m_view(focus->place);
            if (std::abs(q) > 1e-12)
                m_view = (Mobius::Translation(-q) * m_view).Normalized();
        }
        // The disk fills the widget both ways: the boxes are wide, so a
        // wide view gives them room beside the focused node.
        const double rx = std::max(1.0, w / 2.0 - kMargin), ry = std::max(1.0, h / 2.0 - kMargin);
        std::vector<Node*> near;
        near.reserve(m_visible.size());
        for (Node* n : m_visible) {
            n->shown = m_view(n->place);
            n->scale = std::max(0.0, 1.0 - std::norm(n->shown));
            if (n->scale < kMinScale)
                continue;
            n->rect = QRectF(centre.x() + rx * n->shown.real(), centre.y() + ry * n->shown.imag(), 0.0, 0.0);
            near.push_back(n);
        }
        // The nearer a node to the focus, the larger it is drawn and the
        // sooner it takes its room: a box never lies over one placed before
        // it. A box that would shrinks about its centre until it is clear
        // (its text goes when it gets small), and one that cannot clear at
        // the least size is left out.
        std::stable_sort(near.begin(), near.end(), [](const Node* a, const Node* b) { return a->scale > b->scale; });
        BoxGrid placed;
        for (Node* n : near) {
            const QPointF at = n->rect.topLeft();
            for (double s = n->scale; kBoxHeight * s >= kLeastBoxHeight; s *= kShrinkStep) {
                const double bw = BoxWidth(*n) * s, bh = kBoxHeight * s;
                const QRectF box(at.x() - bw / 2.0, at.y() - bh / 2.0, bw, bh);
                if (placed.Hits(box))
                    continue;
                placed.Add(box);
                n->rect = box;
                n->scale = s;
                n->drawn = true;
                break;
            }
        }
        // Drawn from the rim to the centre.
        for (auto it = near.rbegin(); it != near.rend(); ++it)
            if ((*it)->drawn)
                m_drawOrder.push_back((*it)->id);
        return;
    }
    // Tree layouts: the focused node at the centre, else the root near the
    // edge the tree grows from.
    std::complex<double> pan;
    if (m_animating) {
        pan = m_pan;
    } else if (focusShown) {
        pan = focus->place;
    } else {
        const std::complex<double> root = m_nodes[m_root].place;
        switch (m_layout) {
        case kTopDown: pan = root + std::complex<double>(0.0, h / 2.0 - kBoxHeight); break;
        case kBottomUp: pan = root - std::complex<double>(0.0, h / 2.0 - kBoxHeight); break;
        case kLeftRight: pan = root + std::complex<double>(w / 2.0 - kBoxWidth * 0.6, 0.0); break;
        default: pan = root - std::complex<double>(w / 2.0 - kBoxWidth * 0.6, 0.0); break;
        }
    }
    m_pan = pan;
    for (Node* n : m_visible) {
        n->shown = n->place;
        n->scale = 1.0;
        QPointF at(centre.x() + n->place.real() - pan.real(), centre.y() + n->place.imag() - pan.imag());
        const double bw = BoxWidth(*n);
        n->rect = QRectF(at.x() - bw / 2.0, at.y() - kBoxHeight / 2.0, bw, kBoxHeight);
        n->drawn = true;
        m_drawOrder.push_back(n->id);
    }
}

// ----------------------------------------------------------------- geometry

QRectF TreeBrowser::NodeRect(NodeId node) {
    EnsureLayout();
    const Node* n = Find(node);
    return n && n->drawn ? n->rect : QRectF();
}

QRectF TreeBrowser::ExpanderRect(NodeId node) {
    EnsureLayout();
    const Node* n = Find(node);
    if (!n || !n->drawn || n->children.empty() || n->scale < 0.15)
        return {};
    double s = std::max(8.0, 14.0 * n->scale);
    return QRectF(n->rect.right() - s, n->rect.bottom() - s, s, s);
}

std::complex<double> TreeBrowser::DiskPosition(NodeId node) {
    EnsureLayout();
    const Node* n = Find(node);
    return n ? n->shown : std::complex<double>();
}

TreeBrowser::NodeId TreeBrowser::HitTest(QPointF point) {
    EnsureLayout();
    for (auto it = m_drawOrder.rbegin(); it != m_drawOrder.rend(); ++it)
        if (m_nodes[*it].rect.contains(point))
            return *it;
    return 0;
}

TreeBrowser::NodeId TreeBrowser::ExpanderAt(QPointF point) {
    NodeId hit = HitTest(point);
    if (!hit)
        return 0;
    return ExpanderRect(hit).contains(point) ? hit : 0;
}

int TreeBrowser::DrawnCount() {
    EnsureLayout();
    return static_cast<int>(m_drawOrder.size());
}

// ------------------------------------------------------------------ drawing

TreeBrowser::LabelPlace TreeBrowser::PlaceLabel(const Node& n, const QFont& base, QPaintDevice* device) const {
    LabelPlace place;
    const QRectF r = n.rect;
    if (n.scale < 0.15)
        return place;
    double textLeft = r.left() + 3.0 * n.scale;
    if (n.image >= 0 && n.image < static_cast<int>(m_images.size())) {
        double side = std::min(r.height() - 2.0, kImageSize * n.scale);
        place.image = QRectF(r.left() + 2.0, r.center().y() - side / 2.0, side, side);
        textLeft = place.image.right() + 3.0;
    }
    if (n.scale < 0.3)
        return place;
    place.font = base;
    place.font.setPixelSize(std::max(7, static_cast<int>(std::lround(kLabelPixels * n.scale))));
    place.rect = QRectF(textLeft, r.top(), r.right() - textLeft - 2.0, r.height());
    if (place.rect.width() <= 0.0)
        return place;
    place.text = QFontMetrics(place.font, device)
                     .elidedText(m_showTypeLabels ? n.typeLabel : n.label, Qt::ElideRight,
                                 static_cast<int>(place.rect.width()));
    // An ellipsis alone tells nothing.
    if (place.text == QString(QChar(0x2026)))
        place.text.clear();
    return place;
}

QString TreeBrowser::DrawnText(NodeId node) {
    EnsureLayout();
    const Node* n = Find(node);
    return n && n->drawn ? PlaceLabel(*n, font(), this).text : QString();
}

QImage TreeBrowser::Render() {
    QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Paint(p);
    return img;
}

void TreeBrowser::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint(p);
}

void TreeBrowser::resizeEvent(QResizeEvent* event) {
    m_placeDirty = true;
    QWidget::resizeEvent(event);
}

void TreeBrowser::Paint(QPainter& p) {
    EnsureLayout();
    p.fillRect(QRectF(0, 0, width(), height()), Qt::white);
    if (m_layout == kHyperbolic) {
        const double rx = std::max(1.0, width() / 2.0 - kMargin), ry = std::max(1.0, height() / 2.0 - kMargin);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(225, 225, 225), 1.0));
        p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), rx, ry);
    }
    p.setPen(QPen(QColor(128, 128, 128), 1.0));
    for (NodeId id : m_drawOrder) {
        const Node& n = m_nodes[id];
        if (!n.parent)
            continue;
        const Node& parent = m_nodes[n.parent];
        if (parent.drawn)
            p.drawLine(parent.rect.center(), n.rect.center());
    }
    QFont font = p.font();
    for (NodeId id : m_drawOrder) {
        const Node& n = m_nodes[id];
        const QRectF r = n.rect;
        if (n.found) {
            p.setPen(QPen(QColor(255, 140, 0), std::max(1.5, 4.0 * n.scale)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-3 * n.scale, -3 * n.scale, 3 * n.scale, 3 * n.scale));
        }
        p.setPen(QPen(ToQColor(n.border), 1.0));
        p.setBrush(ToQColor(n.fill));
        p.drawRect(r);
        if (n.scale < 0.15)
            continue;
        const LabelPlace place = PlaceLabel(n, font, p.device());
        if (!place.image.isEmpty())
            p.drawImage(place.image, m_images[static_cast<size_t>(n.image)]);
        if (!place.text.isEmpty()) {
            p.setFont(place.font);
            p.setPen(ToQColor(n.text));
            p.drawText(place.rect, Qt::AlignVCenter | Qt::AlignLeft, place.text);
        }
        if (!n.children.empty()) {
            // The expander: plus on a collapsed node, minus on an expanded one.
            double s = std::max(8.0, 14.0 * n.scale);
            QRectF er(r.right() - s, r.bottom() - s, s, s);
            p.setPen(QPen(Qt::black, 1.0));
            p.setBrush(Qt::white);
            p.drawRect(er);
            p.drawLine(QPointF(er.left() + 2, er.center().y()), QPointF(er.right() - 2, er.center().y()));
            if (!n.expanded)
                p.drawLine(QPointF(er.center().x(), er.top() + 2), QPointF(er.center().x(), er.bottom() - 2));
        }
    }
}

// -------------------------------------------------------------------- mouse

int TreeBrowser::ButtonOf(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= kLeftButton;
    if (buttons & Qt::RightButton)
        b |= kRightButton;
    if (buttons & Qt::MiddleButton)
        b |= kMiddleButton;
    return b;
}

int TreeBrowser::ShiftOf(Qt::KeyboardModifiers mods) {
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= kShiftKey;
    if (mods & Qt::ControlModifier)
        s |= kCtrlKey;
    if (mods & Qt::AltModifier)
        s |= kAltKey;
    return s;
}

void TreeBrowser::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    m_dragging = false;
    m_pressNode = 0;
    if (event->button() == Qt::LeftButton) {
        if (NodeId e = ExpanderAt(at)) {
            ToggleByUser(e);
            return;
        }
        m_pressNode = HitTest(at);
        m_pressPoint = at;
    }
    if (onMouseDown)
        onMouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers()), static_cast<float>(at.x()),
                    static_cast<float>(at.y()));
}

void TreeBrowser::mouseReleaseEvent(QMouseEvent* event) {
    m_pressNode = 0;
    const QPointF at = event->position();
    if (onMouseUp)
        onMouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers()), static_cast<float>(at.x()),
                  static_cast<float>(at.y()));
}

void TreeBrowser::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && ExpanderAt(event->position()))
        return;
    if (onDblClick)
        onDblClick();
}

void TreeBrowser::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !m_pressNode || m_dragging)
        return;
    if ((event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_pressNode = 0;
    DROPEFFECT effect = DROPEFFECT_NONE;
    if (onStartDrag && onStartDrag(effect) && onCompleteDrag)
        onCompleteDrag(effect);
    m_dragging = false;
}

// ------------------------------------------------------------ drag and drop

void TreeBrowser::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is always taken so that the moves are heard; each move asks
    // the handler.
    dragMoveEvent(event);
    event->accept();
}

void TreeBrowser::dragMoveEvent(QDragMoveEvent* event) {
    DROPEFFECT effect = DROPEFFECT_NONE;
    const QPointF at = event->position();
    COleDataObject data(event->mimeData());
    if (onDragOver)
        onDragOver(data, effect, ButtonOf(event->buttons()), ShiftOf(event->modifiers()), static_cast<float>(at.x()),
                   static_cast<float>(at.y()));
    if (effect & DROPEFFECT_COPY) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else if (effect & DROPEFFECT_MOVE) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TreeBrowser::dropEvent(QDropEvent* event) {
    DROPEFFECT effect = DROPEFFECT_NONE;
    const QPointF at = event->position();
    COleDataObject data(event->mimeData());
    // A drop comes with the button already up; the handler hears the left
    // button that carried the drag.
    if (onDragDrop)
        onDragDrop(data, effect, kLeftButton, ShiftOf(event->modifiers()), static_cast<float>(at.x()),
                   static_cast<float>(at.y()));
    if (effect != DROPEFFECT_NONE) {
        event->setDropAction(effect & DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}
