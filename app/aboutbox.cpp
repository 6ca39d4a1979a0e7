#include "aboutbox.h"

#include "get_version.h"
#include "regtypes.h"

#include <QEasingCurve>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QShowEvent>

namespace {

// The picture's control is 600 × 600 drawn at scale 0.8.
constexpr int picture_extent = 480;

QLabel *text_label(FloatingLayout *layout, const char *name, const QRect &geometry,
                   const QColor &colour, int bold_pixel_size) {
    auto *l = new QLabel(layout);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (bold_pixel_size > 0) {
        QFont f = l->font();
        f.setPixelSize(bold_pixel_size);
        f.setBold(true);
        l->setFont(f);
    }
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    layout->place(l, geometry);
    return l;
}

QPropertyAnimation *blur_step(QGraphicsBlurEffect *blur, qreal from, qreal to) {
    auto *a = new QPropertyAnimation(blur, "blurRadius");
    a->setStartValue(from);
    a->setEndValue(to);
    a->setDuration(4000);
    a->setEasingCurve(QEasingCurve::InOutSine);
    return a;
}

} // namespace

SpinningPicture::SpinningPicture(const QString &file, QWidget *parent)
    : QWidget(parent), file_(file) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QImage &SpinningPicture::picture() const {
    if (!read_) {
        read_ = true;
        picture_.load(file_);
    }
    return picture_;
}

void SpinningPicture::setAngle(qreal degrees) {
    angle_ = degrees;
    update();
}

void SpinningPicture::setPictureRect(const QRect &rect) {
    picture_rect_ = rect;
    update();
}

void SpinningPicture::paintEvent(QPaintEvent *) {
    if (picture_rect_.isEmpty() || picture().isNull())
        return;
    // Scaled once per size: every frame then only turns it.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(picture_rect_.size()) * ratio).toSize();
    if (scaled_.size() != pixels) {
        scaled_ = picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square = QRectF(picture_rect_).translated(-pos());
    p.translate(square.center());
    p.rotate(angle_);
    p.drawImage(QPointF(-square.width() / 2, -square.height() / 2), scaled_);
}

FloatingLayout::FloatingLayout(QSize size, QWidget *parent)
    : QWidget(parent), extent_(QPoint(0, 0), size) {
    lay_out();
}

void FloatingLayout::setPosition(QPoint origin) {
    origin_ = origin;
    move(origin_ + extent_.topLeft());
}

void FloatingLayout::place(QWidget *control, const QRect &geometry) {
    controls_.emplace_back(control, geometry);
    extent_ |= geometry;
    lay_out();
}

void FloatingLayout::lay_out() {
    setGeometry(QRect(origin_ + extent_.topLeft(), extent_.size()));
    for (const auto &[control, geometry] : controls_)
        control->setGeometry(geometry.translated(-extent_.topLeft()));
}

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(305, 273);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Layout1 = new QWidget(this);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setGeometry(0, 0, 305, 273);

    ImageControl1 = new SpinningPicture(QStringLiteral(":/about_picture.png"), Layout1);
    ImageControl1->setObjectName(QStringLiteral("ImageControl1"));
    ImageControl1->setGeometry(Layout1->rect());
    ImageControl1->setPictureRect(QRect(-85, -100, picture_extent, picture_extent));

    FloatAnimation1 = new QPropertyAnimation(ImageControl1, "angle", this);
    FloatAnimation1->setObjectName(QStringLiteral("FloatAnimation1"));
    FloatAnimation1->setStartValue(0.0);
    FloatAnimation1->setEndValue(360.0);
    FloatAnimation1->setDuration(12000);
    FloatAnimation1->setLoopCount(-1);

    GaussianBlurEffect1 = new QGraphicsBlurEffect(ImageControl1);
    GaussianBlurEffect1->setObjectName(QStringLiteral("GaussianBlurEffect1"));
    GaussianBlurEffect1->setBlurRadius(1);
    GaussianBlurEffect1->setEnabled(false);
    ImageControl1->setGraphicsEffect(GaussianBlurEffect1);

    // Sinusoidal both ways, so coming back retraces the swell.
    FloatAnimation2 = new QSequentialAnimationGroup(this);
    FloatAnimation2->setObjectName(QStringLiteral("FloatAnimation2"));
    FloatAnimation2->addAnimation(blur_step(GaussianBlurEffect1, 0, 3));
    FloatAnimation2->addAnimation(blur_step(GaussianBlurEffect1, 3, 0));
    FloatAnimation2->setLoopCount(-1);

    Layout2 = new FloatingLayout(QSize(205, 225), this);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    Layout2->setPosition(QPoint(50, 24));
    const QColor red(Qt::red), aqua(0, 255, 255);
    Label1 = text_label(Layout2, "Label1", QRect(-29, -12, 275, 39), red, 20);
    Label2 = text_label(Layout2, "Label2", QRect(-33, 14, 275, 35), red, 20);
    Label3 = text_label(Layout2, "Label3", QRect(-41, 44, 275, 25), red, 20);
    Label4 = text_label(Layout2, "Label4", QRect(-35, 73, 275, 15), aqua, 0);
    Label6 = text_label(Layout2, "Label6", QRect(-35, 103, 275, 15), aqua, 0);
    CloseButton = new QPushButton(QStringLiteral("Close"), Layout2);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    CloseButton->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 3px; "
                       "background: palette(button); color: palette(button-text); }"
                       "QPushButton:pressed { background: palette(midlight); }"));
    Layout2->place(CloseButton, QRect(62, 150, 80, 22));
    connect(CloseButton, &QPushButton::clicked, this, &TAboutBox::CloseButtonClick);

    FloatAnimation3 = new QPropertyAnimation(Layout2, "position", this);
    FloatAnimation3->setObjectName(QStringLiteral("FloatAnimation3"));
    FloatAnimation3->setStartValue(text_start);
    FloatAnimation3->setEndValue(text_end);
    FloatAnimation3->setDuration(2000);

    FormCreate();
}

void TAboutBox::FormCreate() {
    // The text block enters only when the window is shown.
    Layout2->setPosition(text_start);
    Label1->setText(product_name);
    Label2->setText(maker_line);
    Label3->setText(notice_line);
    QString version = get_version();
    if (version.isEmpty())
        version = default_version;
    Label4->setText(QStringLiteral("Ver. ") + u' ' + version);
    Label6->setText(web_line);
}

void TAboutBox::FormShow() {
    GaussianBlurEffect1->setEnabled(true);
    for (QAbstractAnimation *a : std::initializer_list<QAbstractAnimation *>{
             FloatAnimation1, FloatAnimation2, FloatAnimation3}) {
        a->stop();
        a->start();
    }
}

void TAboutBox::FormClose() {
    GaussianBlurEffect1->setEnabled(false);
    FloatAnimation1->stop();
    FloatAnimation2->stop();
    FloatAnimation3->stop();
}

void TAboutBox::CloseButtonClick() {
    close();
}

// Every way the window closes (the button, the close box, Escape) ends here.
void TAboutBox::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TAboutBox::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

bool TAboutBox::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}
