// The size and vertical metrics that a font resource of the writer carries for its text.
#pragma once

namespace rpt::pdf {

class FontMetricsFields {
public:
    void put_FontSize(int v) { fontSize_ = v; }
    int get_FontSize() const { return fontSize_; }
    void put_FontAscent(int v) { fontAscent_ = v; }
    int get_FontAscent() const { return fontAscent_; }
    void put_TmAscent(int v) { tmAscent_ = v; }
    int get_TmAscent() const { return tmAscent_; }
    void put_TmDescent(int v) { tmDescent_ = v; }
    int get_TmDescent() const { return tmDescent_; }
    void put_TmInternalLeading(int v) { tmInternalLeading_ = v; }
    int get_TmInternalLeading() const { return tmInternalLeading_; }

protected:
    int fontSize_ = 0, fontAscent_ = 0, tmAscent_ = 0, tmDescent_ = 0, tmInternalLeading_ = 0;
};

}  // namespace rpt::pdf
