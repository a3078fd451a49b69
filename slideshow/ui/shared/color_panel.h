// A clickable colour swatch (PnlColor, PnlIndColor). Its value is a colour in the 0x00BBGGRR
// form that list items, table cells and command lines store as decimal text.
#pragma once

#include <QFrame>
#include <QMouseEvent>
#include <cstdint>
#include <functional>

class TColorPanel : public QFrame {
 public:
  explicit TColorPanel(QWidget* parent = nullptr) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    SetColorValue(0);
  }

  uint32_t ColorValue() const { return value_; }
  void SetColorValue(uint32_t value) {
    value_ = value;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(value));
    setPalette(p);
    update();
  }

  static QColor ToQColor(uint32_t value) {
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
  }
  static uint32_t FromQColor(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
  }

  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
      OnClick();
  }

 private:
  uint32_t value_ = 0;
};
