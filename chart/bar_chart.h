#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

// A chart of upright bars, one per category, each labelled under the plot and with its value
// above it, on a value axis of fixed range. A thin widget over Qt Charts, which stays private
// to the chart layer.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    // The value axis: its title, range and label format (a printf format such as "%.0f%%").
    void SetValueAxis(const QString& title, double min, double max, const QString& labelFormat);
    // The format of the texts above the bars, as Qt Charts reads it ("@value%").
    void SetBarLabelFormat(const QString& format);
    // Shows these categories with these values (as many of each).
    void SetBars(const QStringList& categories, const QList<double>& values);

    // What the chart shows, for tests and the window's screenshots.
    QStringList Categories() const;
    QList<double> Values() const;
    QWidget* View() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};
