/*
 * Shows a field list as a table of icons and texts with a combo box beside it, and ties both to a
 * FieldLists object. Clicks, keys and the start and end of an edit go from the widgets to the
 * lists through callbacks. The lists write back through TableFieldListSpread, which turns cells
 * counted from 1, column first, into Qt's cells counted from 0, row first. FieldListViews makes
 * these connections and detaches the lists when it goes.
 */
#include "designer/ui/panels/field_panel.h"

#include <array>
#include <cmath>

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include "designer/core/common/ansi_text.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer::ui {

namespace {

constexpr int kIconPixels = 16;
constexpr int kIconColumnPixels = 20;

// The table's cell of a list cell: the list's columns and rows count from 1.
int tableIndex(std::int32_t listIndex) { return static_cast<int>(listIndex) - 1; }

// Data field, grid, barcode, image, chart, select button: a coloured tile with the kind's letter.
QIcon paintKindIcon(std::int32_t kind) {
    struct Look {
        QColor colour;
        char letter;
    };
    static const std::array<Look, 6> looks{{{QColor(0, 96, 192), 'T'},
                                            {QColor(0, 128, 64), 'G'},
                                            {QColor(64, 64, 64), 'B'},
                                            {QColor(160, 96, 0), 'I'},
                                            {QColor(160, 0, 96), 'C'},
                                            {QColor(96, 0, 160), 'S'}}};
    // kind is not checked here, so the caller must keep it within 1 to 6; 3 takes looks[2], the
    // tile with B.
    const Look& look = looks[static_cast<std::size_t>(kind - 1)];
    QPixmap tile(kIconPixels, kIconPixels);
    // A new pixmap has undefined content, and the rounded corners leave part of it unpainted.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(look.colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, kIconPixels - 2, kIconPixels - 2), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(tile.rect(), Qt::AlignCenter, QString(QLatin1Char(look.letter)));
    painter.end();
    return QIcon(tile);
}

}  // namespace

FieldListTable::FieldListTable(QWidget* parent) : QTableWidget(0, 2, parent) {
    setObjectName(QStringLiteral("spsField"));
    horizontalHeader()->hide();
    setColumnWidth(0, kIconColumnPixels);
    setIconSize(QSize(kIconPixels, kIconPixels));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Painted once each: a list of thousands of rows shares six pictures.
    for (std::size_t i = 0; i < icons_.size(); ++i) icons_[i] = paintKindIcon(static_cast<std::int32_t>(i) + 1);
}


// Unlike paintKindIcon, this takes any number: a kind outside 1 to 6 gives an empty icon.
QIcon FieldListTable::kindIcon(std::int32_t kind) const {
    return kind >= 1 && kind <= 6 ? icons_[static_cast<std::size_t>(kind - 1)] : QIcon();
}

// Reports mode 1 once for each editor that opens. With no editAllowed_ callback set, editing is
// allowed.
bool FieldListTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (editAllowed_ && !editAllowed_()) return false;
    const bool reopened = editing_.isValid() && editing_ == index;  // the open editor only takes the keyboard
    if (!QTableWidget::edit(index, trigger, event)) return false;
    // The base class can also return true when the delegate handled the event without opening an
    // editor, so the editor itself is looked up before anything is reported.
    if (reopened || !indexWidget(index)) return true;
    editing_ = index;
    // The handler counts from 1, column first: the cell at Qt row 4, column 1 is reported as (2,
    // 5, 1).
    if (onEditMode_) onEditMode_(index.column() + 1, index.row() + 1, 1);
    return true;
}

void FieldListTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QPersistentModelIndex index = editing_;
    // Cleared before the base call, because a hint such as EditNextItem makes the base class open
    // the next editor through edit(), which sets editing_ again. Clearing it afterwards would lose
    // that new cell.
    editing_ = QPersistentModelIndex();
    QTableWidget::closeEditor(editor, hint);
    // The index is persistent, so it follows its row when rows move and turns invalid when the row
    // is removed; then no end of edit is reported.
    if (quietLeave_ || !index.isValid() || !onEditMode_) return;
    onEditMode_(index.column() + 1, index.row() + 1, 0);
}

void FieldListTable::leaveEditMode() {
    if (!editing_.isValid()) return;
    QWidget* editor = indexWidget(editing_);
    if (!editor) return;
    // The flag keeps closeEditor from reporting mode 0, so the handler hears nothing of a close
    // that the program asked for.
    quietLeave_ = true;
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    quietLeave_ = false;
}

void FieldListTable::keyPressEvent(QKeyEvent* event) {
    if (keyFilter_) {
        // A filter result of 0 swallows the key before the base class can move the cell or start
        // an edit with it. Keys without a code, such as the arrows, skip the filter.
        if (const auto key = KeyAsciiOf(*event); key && keyFilter_(*key) == 0) {
            event->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

std::optional<std::int32_t> KeyAsciiOf(const QKeyEvent& event) {
    // Return and Backspace are settled by key, ahead of the text, so both Enter keys give 13.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return 13;
    if (event.key() == Qt::Key_Backspace) return 8;
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    const QChar c = text.front();
    if (c.unicode() < 0x80) return c.unicode();
    // A character outside the basic plane takes two QChars, so both halves go into the conversion
    // together.
    const QByteArray bytes = toCp932Lenient(text.left(c.isHighSurrogate() ? 2 : 1));
    if (bytes.size() >= 2) return -((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
    // A single byte comes back as its unsigned value, for example 177 for 0xB1; an empty
    // conversion gives no code.
    return bytes.isEmpty() ? std::nullopt : std::optional<std::int32_t>(static_cast<unsigned char>(bytes[0]));
}

// ---- TableFieldListSpread -----------------------------------------------------------------------

std::int32_t TableFieldListSpread::rowCount() const { return table_ ? table_->rowCount() : 0; }

// No value means that the cell has no item or lies outside the table, which differs from a cell
// with empty text.
std::optional<QString> TableFieldListSpread::cellText(std::int32_t column, std::int32_t row) const {
    const QTableWidgetItem* item = table_ ? table_->item(tableIndex(row), tableIndex(column)) : nullptr;
    if (!item) return std::nullopt;
    return item->text();
}

void TableFieldListSpread::setCellText(std::int32_t column, std::int32_t row, const QString& text) {
    // Checked before an item is made, because the table takes ownership only of an item it can
    // place.
    if (!table_ || row < 1 || row > table_->rowCount() || column < 1 || column > table_->columnCount()) return;
    if (QTableWidgetItem* item = table_->item(tableIndex(row), tableIndex(column))) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    // Flags are set only when the item is created; later calls change just the text. Outside the
    // name column the edit triggers then open nothing.
    if (column != kNameColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table_->setItem(tableIndex(row), tableIndex(column), item);
}

void TableFieldListSpread::setActiveCell(std::int32_t column, std::int32_t row) {
    if (table_) table_->setCurrentCell(tableIndex(row), tableIndex(column));
}

// isHidden() is about the panel's own state, so a child panel still counts as visible while its
// parent window is hidden.
bool TableFieldListSpread::panelVisible() const { return panel_ && !panel_->isHidden(); }

void TableFieldListSpread::setShape(std::int32_t columns, std::int32_t rows) {
    if (!table_) return;
    table_->setRowCount(0);  // a rebuild starts from empty cells
    // Read before the count changes: going through 0 columns loses the icon column's width, while
    // a table that keeps its columns keeps their widths too.
    const bool hadColumns = table_->columnCount() > 0;
    table_->setColumnCount(static_cast<int>(columns));
    if (!hadColumns && columns > 0) table_->setColumnWidth(0, kIconColumnPixels);  // the icon column comes back narrow
    table_->setRowCount(static_cast<int>(rows));
}

void TableFieldListSpread::setRowHeight(std::int32_t row, std::int32_t twips) {
    if (!table_) return;
    // 300 twips at 15 per pixel make 20 pixels; the max keeps an unset scale of 0 from dividing by
    // zero.
    const int pixels = static_cast<int>(std::lround(static_cast<double>(twips) / std::max(1, twipsPerPixel_)));
    // Row 0 is the header, and the data rows start at 1.
    if (row == 0)
        table_->horizontalHeader()->setFixedHeight(pixels);
    else
        table_->setRowHeight(tableIndex(row), pixels);
}

void TableFieldListSpread::setKindIcon(std::int32_t row, std::int32_t kind) {
    if (!table_ || row < 1 || row > table_->rowCount()) return;
    auto* item = new QTableWidgetItem(table_->kindIcon(kind), QString());
    // The number is stored beside the picture, even when the kind has no icon. setItem then
    // deletes the item that was in the cell before.
    item->setData(Qt::UserRole, kind);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(tableIndex(row), 0, item);
}

void TableFieldListSpread::setRedraw(bool on) {
    if (table_) table_->setUpdatesEnabled(on);
}

void TableFieldListSpread::setEnabled(bool enabled) {
    if (table_) table_->setEnabled(enabled);
}

void TableFieldListSpread::leaveEditMode() {
    if (table_) table_->leaveEditMode();
}

// ---- FieldListViews -----------------------------------------------------------------------------

FieldListViews::FieldListViews(DesignerState& state, FieldLists& lists, FieldListTable& table, QWidget& panel,
                               QComboBox& names, int twipsPerPixel)
    : s_(state), lists_(lists), names_(&names), spread_(&table, &panel), combo_(&names) {
    spread_.setTwipsPerPixel(twipsPerPixel);
    lists_.attach(&spread_, &combo_);
    // Qt sends row and column from 0: a click on row 0, column 1 becomes spsField_Click(2, 1).
    connect(&table, &QTableWidget::cellClicked, this,
            [this](int row, int column) { lists_.spsField_Click(column + 1, row + 1); });
    table.setEditModeHandler(
        [this](std::int32_t column, std::int32_t row, std::int32_t mode) { lists_.spsField_EditMode(column, row, mode); });
    table.setKeyFilter([this](std::int32_t key) { return lists_.spsField_KeyPress(key); });
    // Asked again at every attempt to edit, so a change of g_lngReadOnly counts from the next
    // attempt.
    table.setEditAllowed([this] { return s_.g_lngReadOnly == 0; });
    connect(&names, &QComboBox::currentIndexChanged, this, [this] { lists_.ComboFieldName_Click(); });
    names.installEventFilter(this);
}

FieldListViews::~FieldListViews() {
    // The lists hold pointers to spread_ and combo_, which are members and end with this object.
    lists_.attach(nullptr, nullptr);
    if (names_) names_->removeEventFilter(this);
}

bool FieldListViews::eventFilter(QObject* watched, QEvent* event) {
    if (watched == names_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true stops the key here, so the combo box never sees it; other keys go on as
        // usual.
        if (const auto code = KeyAsciiOf(*key); code && lists_.ComboFieldName_KeyPress(*code) == 0) return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rpt::designer::ui
