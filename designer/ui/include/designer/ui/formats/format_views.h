// The edit-format page of the text dialog and the edit-format frame of the grid dialog on Qt widgets,
// over one FormatPage each. User changes go to the page's handlers; the controls then show the
// page's values again with their signals blocked, so a read-back never rebuilds the typed text.
#pragma once

#include <array>

#include <QWidget>

#include "designer/core/formats/format_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QFrame;

namespace rpt::designer::ui {

class FormatView : public QWidget {
    Q_OBJECT
public:
    FormatView(FormatVariant variant, BeepPort& beep, ClipboardPort* clipboard, QWidget* parent = nullptr);

    FormatPage& page() { return page_; }
    // Shows a stored format (the dialog's opening or the grid's column switch).
    void showFormat(const QString& format);
    // The free-text box's text.
    QString formatText() const;

    // Controls by their names, for the dialogs and tests.
    QWidget* formatBox() const;
    QLineEdit* countBox(CountBox box) const { return counts_[static_cast<std::size_t>(box)]; }
    QToolButton* spinArrow(CountBox box, SpinArrow arrow) const {
        return spinArrows_[static_cast<std::size_t>(box)][arrow == SpinArrow::kUp ? 0 : 1];
    }
    QCheckBox* datePartBox() const { return chkFormatDate_; }
    QCheckBox* timePartBox() const { return chkFormatTime_; }
    QCheckBox* leadingZerosBox() const { return chkZeroSpl_; }
    QCheckBox* zeroHideBox() const { return chkZeroHide_; }
    // Text dialog: the kind options and date options; grid dialog: the lists.
    QRadioButton* kindOption(int kind) const { return optFormatType_[static_cast<std::size_t>(kind)]; }
    QRadioButton* dateOption(int index) const { return optFormatDate_[static_cast<std::size_t>(index)]; }
    QComboBox* kindList() const { return cmbFormat_; }
    QComboBox* dateList() const { return cmbDate_; }
    // The controls of one kind, to see which are shown.
    QList<QWidget*> kindControls(int kind) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCounts(QWidget* host);
    void buildTextPage();
    void buildGridFrame();
    void connectControls();
    // Shows the page's values; the free-text box too unless a key is about to change it.
    void refresh(bool withBox = true);
    TextSelection formatSelection() const;
    void setBoxText(const QString& text);

    FormatPage page_;
    std::array<QLineEdit*, 3> counts_{};
    std::array<QWidget*, 3> spins_{};
    std::array<std::array<QToolButton*, 2>, 3> spinArrows_{};
    std::array<QLabel*, 3> countLabels_{};
    QCheckBox* chkSpaceSpl_ = nullptr;
    QCheckBox* chkComma_ = nullptr;
    QCheckBox* chkZeroSpl_ = nullptr;
    QCheckBox* chkZeroHide_ = nullptr;
    QCheckBox* chkFormatDate_ = nullptr;
    QCheckBox* chkFormatTime_ = nullptr;
    // Text dialog.
    std::array<QRadioButton*, 3> optFormatType_{};
    std::array<QRadioButton*, kDateCodeCount> optFormatDate_{};
    std::array<QRadioButton*, kTimeCodeCount> optFormatTime_{};
    std::array<QFrame*, 3> frames_{};
    QPlainTextEdit* txtFormat_ = nullptr;
    // Grid dialog.
    QComboBox* cmbFormat_ = nullptr;
    QComboBox* cmbDate_ = nullptr;
    QComboBox* cmbTime_ = nullptr;
    QLineEdit* textGridFormat_ = nullptr;
};

}  // namespace rpt::designer::ui
