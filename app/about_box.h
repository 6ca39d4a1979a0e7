// The About window: the program's name, maker and version over a slowly
// turning, pulsing picture.
#pragma once

#include <QDialog>
#include <QImage>
#include <vector>

class QGraphicsBlurEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QSequentialAnimationGroup;

// A picture turned about its centre and drawn into a square that may reach
// beyond the control. The control covers only what shows, so the blur over it
// has no hidden pixels to work on. The picture file is read when first needed:
// decoding it costs more than the rest of the program's start-up.
class SpinningPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal angle READ angle WRITE setAngle)
public:
    SpinningPicture(const QString &file, QWidget *parent);
    const QImage &picture() const;
    // Where the picture is drawn, relative to the control's parent.
    QRect pictureRect() const { return pictureRect_; }
    void setPictureRect(const QRect &rect);
    qreal angle() const { return angle_; }
    void setAngle(qreal degrees);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString file_;
    mutable QImage picture_; // read from file_ on first use
    mutable bool read_ = false;
    QImage scaled_; // the picture at its drawn size in device pixels
    QRect pictureRect_;
    qreal angle_ = 0;
};

// Controls placed relative to one origin that moves as a whole. Unlike a plain
// parent widget it shows controls that reach beyond its own size: the widget
// grows to cover them, and `position` is where the origin stands.
class FloatingLayout : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPoint position READ position WRITE setPosition)
public:
    FloatingLayout(QSize size, QWidget *parent);
    QPoint position() const { return origin_; }
    void setPosition(QPoint origin);
    // Puts `control` at x, y relative to the origin.
    void place(QWidget *control, const QRect &geometry);

private:
    void layOut();
    QPoint origin_;
    QRect extent_; // the layout and its controls, relative to the origin
    std::vector<std::pair<QWidget *, QRect>> controls_;
};

// The About window: the program's name, maker and version over the spinning
// picture; the text slides up and the picture turns and blurs while it is shown.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Where the text block slides from and to.
    static constexpr QPoint text_start{50, 280};
    static constexpr QPoint text_end{50, 50};

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startAnimations();
    void stopAnimations();

    SpinningPicture *picture_;
    QGraphicsBlurEffect *blur_;
    QPropertyAnimation *turn_;            // the picture's turn
    QSequentialAnimationGroup *blurring_; // the blur swelling and ebbing
    FloatingLayout *text_;
    QPropertyAnimation *slide_; // the text block sliding up
};
