// The picture of the symbol lines as a DXF drawing at true size, for CAD
// programs: one block, inserted at the origin, on a layer named for the kind
// of callout.
#pragma once

#include "renderer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// The unit a drawing is made in; the letter height is given in it.
enum class DrawingUnit { mm, inch };

// The letter heights the standards give as the default: 3.5 mm, 0.12 in.
double default_letter_height(DrawingUnit unit);
// "mm" or "in"; the word the command line and the settings file take.
QString drawing_unit_name(DrawingUnit unit);

// The sizes a letter height may take, in each unit: from a tenth of a
// millimetre to a metre, so that a drawing keeps coordinates a CAD program
// stores exactly.
namespace limits {
inline constexpr double min_letter_height_mm = 0.1, max_letter_height_mm = 1000;
} // namespace limits
bool letter_height_allowed(double height, DrawingUnit unit);

struct DxfOptions {
    // The height of a capital letter in the drawing, in `unit`.
    double letter_height = 3.5;
    DrawingUnit unit = DrawingUnit::mm;
    // The layer of the insert and of everything in its block: FRAME, WELD ...
    QString layer = QStringLiteral("CALLOUT");
};

// The layer named for the kind of callout: letters, digits, "_" and "-" kept,
// anything else "_", upper case; CALLOUT when nothing is left.
QString dxf_layer_name(const QString &kind);

// Writes the DXF drawings of pictures, keeping each glyph's outline once
// taken apart: a batch of drawings (the command line's) does so once a glyph.
class PictureDxfWriter {
public:
    // The scene as DXF; see picture_dxf.
    QByteArray write(const SymbolScene &scene, const DxfOptions &options);

private:
    struct FaceKey {
        QString family, style;
        qreal pixelSize;
        friend bool operator==(const FaceKey &, const FaceKey &) = default;
        friend size_t qHash(const FaceKey &k, size_t seed = 0) {
            return qHashMulti(seed, k.family, k.style, k.pixelSize);
        }
    };
    // A glyph's closed contours in logical units from its origin, none of
    // them crossing another, so that filling them by the even-odd rule of a
    // hatch paints what the font's non-zero rule does.
    struct Contours {
        QList<QPolygonF> polygons;
        QRectF bounds;
    };
    static Contours contours(const QRawFont &font, quint32 glyph);
    using FaceContours = QHash<quint32, Contours>;
    FaceContours &faceContours(const QRawFont &font);

    QHash<FaceKey, FaceContours> contours_;
};

// The scene as a DXF drawing (AutoCAD 2000 format, which every CAD program
// reads): its size taken from the letter height, which a capital letter of
// the scene's first font measures; y upwards; the lower left corner of what
// is drawn at the origin. Each glyph is its outline, closed polylines and a
// solid hatch filling them; each frame line a line with the lineweight
// nearest its width. $INSUNITS and $MEASUREMENT name the unit, $EXTMIN and
// $EXTMAX the drawing's extents. The block's name is made from what it
// draws, so two callouts inserted into one drawing keep their own blocks.
// Empty when the scene has nothing to draw.
QByteArray picture_dxf(const SymbolScene &scene, const DxfOptions &options);
