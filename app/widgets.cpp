#include "widgets.h"

#include "symbol_names.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>
#include <QStyleOption>
#include <QStylePainter>
#include <QTabBar>
#include <limits>

PopupComboBox::PopupComboBox(QWidget *parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this] {
        pending_ = false;
        emit popupClosed();
    });
}

void PopupComboBox::buildPopup() {
    if (popupBuilt_)
        return;
    popupBuilt_ = true;
    if (makeView_)
        setView(makeView_());
    // The pop-up takes the list's font from Qt when it is shown.
    view()->parentWidget()->installEventFilter(this);
    if (namesInList_)
        showSymbolNames(this);
    emit popupBuilt();
}

void PopupComboBox::showPopup() {
    buildPopup();
    QComboBox::showPopup();
}

void PopupComboBox::changeEvent(QEvent *event) {
    // QComboBox hands a new font to its pop-up, building it first. It would
    // also reset its cached size hint, which the window's lists, placed at
    // fixed sizes, never ask for.
    if (event->type() == QEvent::FontChange && !popupBuilt_) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void PopupComboBox::hidePopup() {
    if (!popupBuilt_) {
        QComboBox::hidePopup();
        return;
    }
    const bool shown = view()->isVisible();
    hiding_ = true;
    QComboBox::hidePopup();
    hiding_ = false;
    if (shown)
        announceAfterClose();
}

bool PopupComboBox::eventFilter(QObject *watched, QEvent *event) {
    // The pop-up also closes without hidePopup(), as when the window loses
    // activation with the list open.
    if (event->type() == QEvent::Hide && watched == view()->parentWidget() && !hiding_)
        announceAfterClose();
    return QComboBox::eventFilter(watched, event);
}

void PopupComboBox::announceAfterClose() {
    // Qt closes the pop-up before it selects the picked item and reports it as
    // activated; a close without a pick is announced once the current event is
    // done.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!pending_)
                return;
            pending_ = false;
            emit popupClosed();
        },
        Qt::QueuedConnection);
}

namespace {

class FixedTabBar : public QTabBar {
public:
    FixedTabBar(int height, QWidget *parent) : QTabBar(parent), height_(height) {
        setExpanding(false);
        setDrawBase(true);
    }
    void addTabWidth(int width) { widths_.push_back(width); }

protected:
    QSize tabSizeHint(int index) const override {
        const int w = index >= 0 && size_t(index) < widths_.size()
                          ? widths_[size_t(index)]
                          : QTabBar::tabSizeHint(index).width();
        return {w, height_};
    }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

private:
    int height_;
    std::vector<int> widths_;
};

} // namespace

TabControl::TabControl(int tabHeight, QWidget *parent) : QTabWidget(parent) {
    setTabBar(new FixedTabBar(tabHeight, this));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    // The tabs are narrow: keep the style's padding from cutting their captions.
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 0px 1px; }"));
}

void TabControl::addPage(QWidget *page, const QString &caption, int tabWidth) {
    auto *bar = static_cast<FixedTabBar *>(tabBar());
    bar->addTabWidth(tabWidth);
    addTab(page, caption);
}

void TabControl::setPageShown(int index, bool shown) {
    setTabEnabled(index, shown);
    setTabVisible(index, shown);
}

void TabControl::fitPages(const QRect &also) {
    QRect needed = also;
    for (int i = 0; i < count(); ++i)
        for (const auto *child : widget(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            needed |= child->geometry();
    QStyleOptionTabWidgetFrame opt;
    initStyleOption(&opt);
    const QRect pages = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, this);
    resize(width() + qMax(0, needed.right() + 1 - pages.width()),
           height() + qMax(0, needed.bottom() + 1 - pages.height()));
}

void WrapCheckBox::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    opt.rect = indicator;
    // Centre the indicator on the first line of the caption.
    const int line = fontMetrics().height();
    opt.rect.moveTop(qMax(0, (line - indicator.height()) / 2));
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, opt);
    const int left = indicator.right() + 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const QRect text_rect(left, 0, width() - left, height());
    constexpr int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.drawText(text_rect, flags, caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = p.boundingRect(text_rect, flags, caption);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint &pos) const {
    return rect().contains(pos);
}

QValidator::State LineLengthValidator::validate(QString &input, int &) const {
    return input.size() <= max_line_length ? Acceptable : Invalid;
}

void limitLineLength(QLineEdit *edit) {
    // Qt's own limit would cut an insertion to the part that fits before any
    // validator sees it; the validator keeps the limit instead.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new LineLengthValidator(edit));
}

FindingLabel::FindingLabel(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void FindingLabel::showFindings(const std::vector<check::Finding> &findings) {
    QStringList all;
    for (const check::Finding &f : findings)
        all << check::describe(f);
    first_ = all.isEmpty() ? QString() : all.front();
    setToolTip(all.join(u'\n'));
    setAccessibleDescription(toolTip());
    fit();
}

void FindingLabel::showMessage(const QString &message) {
    first_ = check::severity_sign(check::Severity::Error) + u' ' + message;
    setToolTip(first_);
    setAccessibleDescription(first_);
    fit();
}

void FindingLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    fit();
}

void FindingLabel::fit() {
    // A clean frame needs no font metrics: start-up would load the font for them.
    if (first_.isEmpty()) {
        setText(first_);
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    const auto fits = [&](const QString &t) {
        return metrics.boundingRect(contentsRect(), Qt::TextWordWrap, t).height() <=
               contentsRect().height();
    };
    QString shown = first_;
    while (!fits(shown)) {
        const qsizetype space = shown.lastIndexOf(u' ', shown.size() - 2);
        if (space <= 0)
            break;
        shown = shown.left(space) + u'…';
    }
    setText(shown);
}
