#pragma once

#include "sweep/curve.h"
#include "sweep/driver_model.h"

#include <QWidget>

#include <optional>

namespace vufelor::measure_window {

// The measured curve, and the fitted model over it once there is one.
class CurveView : public QWidget {
public:
    explicit CurveView(QWidget* parent = nullptr);

    void show(const sweep::Curve& curve, const std::optional<sweep::DriverModel>& fit);
    void clear();
    const sweep::Curve& curve() const { return curve_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    sweep::Curve curve_;
    std::optional<sweep::DriverModel> fit_;
};

} // namespace vufelor::measure_window
