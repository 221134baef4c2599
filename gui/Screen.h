// Geometry and logical DPI of the primary screen, behind a replaceable implementation.
#pragma once

#include <QRect>

#include <cstdint>
#include <memory>

namespace Gui {

class Screen {
public:
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual QRect geometry() const = 0;
        virtual std::uint8_t dpi() const = 0;
    };

    Screen();
    explicit Screen(std::unique_ptr<Impl> impl);
    ~Screen();

    QRect geometry() const { return impl_->geometry(); }
    // The logical DPI truncated to a whole number and kept in 8 bits.
    std::uint8_t dpi() const { return impl_->dpi(); }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Gui
