#include "about_box.h"

#include "product_texts.h"

#include <QCoreApplication>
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
    pictureRect_ = rect;
    update();
}

void SpinningPicture::paintEvent(QPaintEvent *) {
    if (pictureRect_.isEmpty() || picture().isNull())
        return;
    // Scaled once per size: every frame then only turns it.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(pictureRect_.size()) * ratio).toSize();
    if (scaled_.size() != pixels) {
        scaled_ = picture_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square = QRectF(pictureRect_).translated(-pos());
    p.translate(square.center());
    p.rotate(angle_);
    p.drawImage(QPointF(-square.width() / 2, -square.height() / 2), scaled_);
}

FloatingLayout::FloatingLayout(QSize size, QWidget *parent)
    : QWidget(parent), extent_(QPoint(0, 0), size) {
    layOut();
}

void FloatingLayout::setPosition(QPoint origin) {
    origin_ = origin;
    move(origin_ + extent_.topLeft());
}

void FloatingLayout::place(QWidget *control, const QRect &geometry) {
    controls_.emplace_back(control, geometry);
    extent_ |= geometry;
    layOut();
}

void FloatingLayout::layOut() {
    setGeometry(QRect(origin_ + extent_.topLeft(), extent_.size()));
    for (const auto &[control, geometry] : controls_)
        control->setGeometry(geometry.translated(-extent_.topLeft()));
}

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(305, 273);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Layout1"));
    client->setGeometry(0, 0, 305, 273);

    picture_ = new SpinningPicture(QStringLiteral(":/about_picture.png"), client);
    picture_->setObjectName(QStringLiteral("ImageControl1"));
    picture_->setGeometry(client->rect());
    picture_->setPictureRect(QRect(-85, -100, picture_extent, picture_extent));

    turn_ = new QPropertyAnimation(picture_, "angle", this);
    turn_->setObjectName(QStringLiteral("FloatAnimation1"));
    turn_->setStartValue(0.0);
    turn_->setEndValue(360.0);
    turn_->setDuration(12000);
    turn_->setLoopCount(-1);

    blur_ = new QGraphicsBlurEffect(picture_);
    blur_->setObjectName(QStringLiteral("GaussianBlurEffect1"));
    blur_->setBlurRadius(1);
    blur_->setEnabled(false);
    picture_->setGraphicsEffect(blur_);

    // Sinusoidal both ways, so coming back retraces the swell.
    blurring_ = new QSequentialAnimationGroup(this);
    blurring_->setObjectName(QStringLiteral("FloatAnimation2"));
    blurring_->addAnimation(blur_step(blur_, 0, 3));
    blurring_->addAnimation(blur_step(blur_, 3, 0));
    blurring_->setLoopCount(-1);

    text_ = new FloatingLayout(QSize(205, 225), this);
    text_->setObjectName(QStringLiteral("Layout2"));
    const QColor red(Qt::red), aqua(0, 255, 255);
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = default_version;
    text_label(text_, "Label1", QRect(-29, -12, 275, 39), red, 20)->setText(product_name);
    text_label(text_, "Label2", QRect(-33, 14, 275, 35), red, 20)->setText(maker_line);
    text_label(text_, "Label3", QRect(-41, 44, 275, 25), red, 20)->setText(notice_line);
    text_label(text_, "Label4", QRect(-35, 73, 275, 15), aqua, 0)
        ->setText(QStringLiteral("Ver. ") + u' ' + version);
    text_label(text_, "Label6", QRect(-35, 103, 275, 15), aqua, 0)->setText(web_line);
    auto *close = new QPushButton(QStringLiteral("Close"), text_);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    close->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 3px; "
                       "background: palette(button); color: palette(button-text); }"
                       "QPushButton:pressed { background: palette(midlight); }"));
    text_->place(close, QRect(62, 150, 80, 22));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The text block enters only when the window is shown.
    text_->setPosition(text_start);

    slide_ = new QPropertyAnimation(text_, "position", this);
    slide_->setObjectName(QStringLiteral("FloatAnimation3"));
    slide_->setStartValue(text_start);
    slide_->setEndValue(text_end);
    slide_->setDuration(2000);
}

void AboutBox::startAnimations() {
    blur_->setEnabled(true);
    for (QAbstractAnimation *a :
         std::initializer_list<QAbstractAnimation *>{turn_, blurring_, slide_}) {
        a->stop();
        a->start();
    }
}

void AboutBox::stopAnimations() {
    blur_->setEnabled(false);
    turn_->stop();
    blurring_->stop();
    slide_->stop();
}

// Every way the window closes (the button, the close box, Escape) ends here.
void AboutBox::done(int result) {
    stopAnimations();
    QDialog::done(result);
}

void AboutBox::showEvent(QShowEvent *e) {
    QDialog::showEvent(e);
    if (!e->spontaneous())
        startAnimations();
}
