#pragma once
// The view of a graph-view node: the picture of the node's object with its
// alert state (and ownership note) drawn over it, and the node's label
// under it. The view starts with the default object picture (311); on its
// first drawing it makes the object's picture from the node's icon name,
// once: a later change of the node's state does not change the picture.
#include "PictureTextView.h"

class QELGraphNode;

class QELGraphNodeView : public PictureTextView {
public:
    // The bitmap the view starts with, and the picture of an icon name
    // that cannot be had.
    static constexpr UINT kDefaultPicture = 311;

    // Sets the node's kit text to its label, then makes the view.
    explicit QELGraphNodeView(QELGraphNode* node);
    ~QELGraphNodeView() override;

    const char* ClassName() const override { return "QELGraphNodeView"; }
    QELGraphNode* GetGraphNode() const { return m_node; }
    bool IsPictureMade() const { return m_pictureMade; }

    void Draw(QPainter& dc, const QRectF& bounds) override;

private:
    static QELGraphNode* WithLabelText(QELGraphNode* node);
    void MakePicture();

    QELGraphNode* m_node;
    bool m_pictureMade = false;
};
