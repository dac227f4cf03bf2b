#pragma once

#include <QLabel>

// A label drawn as a link (blue, underlined, hand cursor) that reports a left click.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
