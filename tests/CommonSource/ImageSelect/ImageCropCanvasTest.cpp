/*
 * Tests the crop canvas by itself: loading, fitting, hit areas, drags and drawing. A test loads a
 * generated picture, optionally places a crop, sends mouse events and compares the resulting
 * rectangle in canvas points. Only GetCrop answers in picture pixels, which at the usual scale of
 * 0.5 means subtracting the 5 point margin and doubling. Loading comes before dragging, since
 * without a picture the canvas ignores the mouse.
 */
#include <QDataStream>
#include <QImage>
#include <optional>
#include <string>

#include "CommonSource/ImageSelect/ImageCropCanvas.h"
#include "CommonSource/ImageSelect/ImageSelectTestSupport.h"

namespace kalvero {
namespace {

using test::mouseAt;

// The canvas of 410 × 210 points with an 800 × 400 pixel picture: it fits at
// scale 0.5 into (5, 5, 400, 200).
class ImageCropCanvasTest : public ::testing::Test {
  protected:
    ImageCropCanvasTest() { test::uiApplication(); }

    // The aspects are set before LoadImage because loading places the initial crop from them; 0
    // and 0 mean a free ratio and leave the crop empty. The size is part of the file name, so
    // pictures of different sizes do not overwrite each other. A failed assertion here leaves only
    // this helper, not the calling test.
    void load(double aspectX, double aspectY, QSize pixels = QSize(800, 400)) {
        canvas.aspectX = aspectX;
        canvas.aspectY = aspectY;
        const std::string path = test::writePicture(
            "p" + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) + ".png",
            pixels);
        ASSERT_EQ(canvas.LoadImage(path), AppError::NoError);
    }

    // Writing the crop directly bypasses the mouse handling, so the corner rectangles have to be
    // refreshed, or presses would be tested against the areas of the previous crop.
    void setCrop(const QRectF& crop) {
        canvas.imageCrop = crop;
        canvas.resetCornerRects();
    }

    ImageCropCanvas canvas{nullptr, false};

    void SetUp() override { canvas.resize(410, 210); }
};

// A BMP header that promises 30000 × 30000 pixels of 32 bits, far beyond what
// the picture reader agrees to allocate.
QByteArray hugeBitmapHeader() {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, whereas BMP fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The pixel data starts at 54, after the 14 byte file header and the 40 byte info header. The
    // size field matches the 64 bytes appended below, while the promised dimensions would need
    // 30000 × 30000 × 4 bytes, about 3.6 GB.
    out << quint32(54 + 64) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(30000) << qint32(30000) << quint16(1) << quint16(32) << quint32(0)
        << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    bytes.append(64, '\0');
    return bytes;
}

TEST_F(ImageCropCanvasTest, LoadFitsThePictureAndCentresTheLargestRatioCrop) {
    const struct {
        double ax, ay;
        QSize pixels;
        QRectF limit, crop, limitCrop, pixelsCrop;
    } cases[] = {
        {1,
         1,
         {800, 400},
         {5, 5, 400, 200},
         {105, 5, 200, 200},
         {104, 4, 202, 202},
         {198, -2, 404, 404}},
        {0, 0, {800, 400}, {5, 5, 400, 200}, {}, {}, {}},
        // Narrower than the ratio: the crop keeps the full width.
        {1,
         1,
         {400, 800},
         {155, 5, 100, 200},
         {155, 55, 100, 100},
         {154, 54, 102, 102},
         {-4, 196, 408, 408}},
    };
    for (const auto& c : cases) {
        // The rows share one canvas. Clearing the limit keeps the value of the 1 : 1 row from
        // leaking into the free ratio row, which expects it empty.
        canvas.limitCropRect = QRectF();
        load(c.ax, c.ay, c.pixels);
        EXPECT_EQ(canvas.limitRect, c.limit);
        EXPECT_EQ(canvas.imageCrop, c.crop);
        EXPECT_EQ(canvas.limitCropRect, c.limitCrop);
        EXPECT_EQ(canvas.GetCrop(), c.pixelsCrop);
    }
}

// LoadImage has to succeed before it replaces anything. Text, an empty file, a missing path, an
// oversized header and a folder each return FileRead, and the picture, crop, fitted area and path
// stay as they were.
TEST_F(ImageCropCanvasTest, UnreadablePictureLeavesTheCanvasAsItWas) {
    load(1, 1);
    setCrop(QRectF(120, 20, 50, 50));
    const std::string paths[] = {
        test::writeBytes("text.png", "this is no picture"),
        test::writeBytes("empty.png", QByteArray()),
        test::pictureFolder() + "/missing.png",
        test::writeBytes("huge.bmp", hugeBitmapHeader()),
        test::pictureFolder(),
    };
    for (const std::string& path : paths) {
        EXPECT_EQ(canvas.LoadImage(path), AppError::FileRead) << path;
        ASSERT_TRUE(canvas.image.has_value());
        EXPECT_EQ(canvas.image->size(), QSize(800, 400));
        EXPECT_EQ(canvas.imageCrop, QRectF(120, 20, 50, 50));
        EXPECT_EQ(canvas.limitRect, QRectF(5, 5, 400, 200));
        EXPECT_NE(*canvas.imagePath, path);
    }
}

// Resizing keeps the opposite side fixed: dragging the top-left corner to (0, 0) stops at (5, 5),
// and with the right side still at 150 the width becomes 145. Moving keeps the size: a shift of
// (290, 115) would put the crop at (340, 165), but it is held at 405 - 100 = 305 and 205 - 50 =
// 155.
TEST_F(ImageCropCanvasTest, FreeDragsDrawResizeAndMoveInsideThePicture) {
    load(0, 0);
    const struct {
        const char* what;
        std::optional<QRectF> before;
        QPointF from, to;
        QRectF after;
    } cases[] = {
        {"new rectangle", std::nullopt, {50, 50}, {150, 100}, {50, 50, 100, 50}},
        {"new rectangle past the picture",
         std::nullopt,
         {300, 150},
         {600, 400},
         {300, 150, 105, 55}},
        {"bottom-right corner outside",
         QRectF(50, 50, 100, 50),
         {150, 100},
         {500, 300},
         {50, 50, 355, 155}},
        {"top-left corner outside", QRectF(50, 50, 100, 50), {50, 50}, {0, 0}, {5, 5, 145, 95}},
        {"right edge", QRectF(50, 50, 100, 50), {150, 75}, {200, 10}, {50, 50, 150, 50}},
        {"bottom edge", QRectF(50, 50, 100, 50), {100, 100}, {0, 180}, {50, 50, 100, 130}},
        {"move into the bottom-right corner",
         QRectF(50, 50, 100, 50),
         {100, 75},
         {390, 190},
         {305, 155, 100, 50}},
        // Wider than the picture: the right clamp comes last and wins.
        {"move of a crop wider than the picture",
         QRectF(20, 20, 450, 100),
         {200, 60},
         {210, 60},
         {-45, 20, 450, 100}},
        {"below one point grows to 1 x 1",
         QRectF(50, 50, 100, 50),
         {300, 150},
         {300.5, 150.5},
         {300, 150, 1, 1}},
    };
    for (const auto& c : cases) {
        // Rows without a starting crop get an empty one, so the press begins a new rectangle
        // instead of grabbing what the previous row left.
        setCrop(c.before.value_or(QRectF()));
        test::drag(canvas, c.from, c.to);
        EXPECT_EQ(canvas.imageCrop, c.after) << c.what;
        EXPECT_EQ(canvas.dragging, DRAGGFLG::NO_DRAGG) << c.what;
    }
}

// With a fixed ratio one side follows from the other. Dragging the corner to (255, 105) offers 150
// by 100 from the anchor at (105, 5), and the smaller value wins, giving 100 × 100. The cap of 202
// is the largest crop of 200 plus one point on each side.
TEST_F(ImageCropCanvasTest, RatioDragsKeepTheRatioAndTheirLimits) {
    const struct {
        const char* what;
        double ax, ay;
        std::optional<QRectF> before;
        QPointF from, to;
        QRectF after;
    } cases[] = {
        {"top edge, pointer left of the crop: 2 wide",
         1,
         1,
         std::nullopt,
         {205, 5},
         {50, 100},
         {105, 203, 2, 2}},
        {"left edge, pointer above the crop: 2 high",
         1,
         1,
         QRectF(105, 55, 100, 100),
         {105, 105},
         {150, 20},
         {203, 55, 2, 2}},
        {"corner keeps the anchor, the long side shrinks",
         1,
         1,
         std::nullopt,
         {305, 205},
         {255, 105},
         {105, 5, 100, 100}},
        {"below one point: width 1, height by the ratio",
         2,
         1,
         std::nullopt,
         {408, 150},
         {408, 150},
         {405, 150, 1, 0.5}},
        // A stored crop beyond the largest one: an unmoved pointer still caps it.
        {"size cap on an unmoved pointer",
         1,
         1,
         QRectF(105, 5, 250, 250),
         {200, 100},
         {200, 100},
         {105, 5, 202, 202}},
    };
    for (const auto& c : cases) {
        load(c.ax, c.ay);
        // Rows without a starting crop use the one that load has just placed, which for 1 : 1 is
        // (105, 5, 200, 200).
        if (c.before) {
            setCrop(*c.before);
        }
        test::drag(canvas, c.from, c.to);
        EXPECT_EQ(canvas.imageCrop, c.after) << c.what;
    }
}

// Handles sit on the corners and edge middles and reach just under 8 points to the right and
// below: 307.9 still hits the edge at 300, while (108, 68) is already past the corner at (100,
// 60). The 10 × 10 crop is small enough for neighbouring handles to overlap.
TEST_F(ImageCropCanvasTest, PressesPickTheirDragByTheHitAreas) {
    load(0, 0);
    const struct {
        QRectF crop;
        QPointF at;
        DRAGGFLG state;
    } cases[] = {
        {{100, 60, 200, 100}, {93, 53}, DRAGGFLG::CORNER_TL_DRAGG},
        {{100, 60, 200, 100}, {108, 68}, DRAGGFLG::CENTER_DRAGG},
        {{100, 60, 200, 100}, {102, 110}, DRAGGFLG::LEFT_DRAGG},
        {{100, 60, 200, 100}, {200, 53}, DRAGGFLG::TOP_DRAGG},
        {{100, 60, 200, 100}, {200, 167.9}, DRAGGFLG::BOTTOM_DRAGG},
        {{100, 60, 200, 100}, {307.9, 110}, DRAGGFLG::RIGHT_DRAGG},
        {{100, 60, 200, 100}, {307.9, 167.9}, DRAGGFLG::CORNER_BR_DRAGG},
        {{100, 60, 200, 100}, {103, 90}, DRAGGFLG::CENTER_DRAGG},
        {{100, 60, 200, 100}, {297.9, 90}, DRAGGFLG::CENTER_DRAGG},
        // Less than 3 points inside the left edge or 2 inside the right one
        // misses the move area and starts a new rectangle.
        {{100, 60, 200, 100}, {102, 90}, DRAGGFLG::NEWCLOP_DRAGG},
        {{100, 60, 200, 100}, {298, 90}, DRAGGFLG::NEWCLOP_DRAGG},
        // Where a corner's and an edge's areas overlap the corner wins.
        {{100, 60, 10, 10}, {104, 58}, DRAGGFLG::CORNER_TL_DRAGG},
        {{100, 60, 200, 100}, {420, 10}, DRAGGFLG::NO_DRAGG},
    };
    for (const auto& c : cases) {
        setCrop(c.crop);
        mouseAt(canvas, QEvent::MouseButtonPress, c.at);
        EXPECT_EQ(canvas.dragging, c.state) << c.at.x() << "," << c.at.y();
        // Starting a new rectangle discards the old crop at the press itself, before the pointer
        // moves; the other states leave it untouched until then.
        const bool cleared = c.state == DRAGGFLG::NEWCLOP_DRAGG;
        EXPECT_EQ(canvas.imageCrop, cleared ? QRectF() : c.crop) << c.at.x() << "," << c.at.y();
        // Ends the drag begun by the press, so the next row does not start in the middle of one.
        mouseAt(canvas, QEvent::MouseButtonRelease, c.at);
    }
}

// Nothing is loaded here, so the drag must neither start a crop nor leave a drag state behind, and
// GetCrop has to cope with the missing picture by returning an empty rectangle.
TEST_F(ImageCropCanvasTest, WithoutAPicturePressesDoNothing) {
    test::drag(canvas, {50, 50}, {150, 100});
    EXPECT_EQ(canvas.imageCrop, QRectF());
    EXPECT_EQ(canvas.dragging, DRAGGFLG::NO_DRAGG);
    EXPECT_EQ(canvas.GetCrop(), QRectF());
}

TEST_F(ImageCropCanvasTest, DrawsADashedFrameAndWhiteHandles) {
    load(0, 0);
    setCrop(QRectF(100, 60, 200, 100));
    const QImage picture = test::renderToPng(canvas, "crop-canvas");
    // A handle's inside is white; outside the crop nothing is drawn.
    EXPECT_TRUE(test::pixelIs(picture, 200, 60, Qt::white));
    // This is the centre of the crop, far from the frame and the handles, and it stays fully
    // transparent.
    EXPECT_EQ(qAlpha(picture.pixel(200, 110)), 0);
    int black = 0;
    int white = 0;
    // Counts over the three rows around the top edge at y = 60, since the line may cover more than
    // one. The columns 120 to 179 keep clear of the white handles at 100 and 200, so the white
    // pixels counted come from the dashes.
    for (int y = 59; y <= 61; ++y) {
        for (int x = 120; x < 180; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            black += pixel == qRgb(0, 0, 0) ? 1 : 0;
            white += pixel == qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(black, 15);
    EXPECT_GT(white, 15);
}

}  // namespace
}  // namespace kalvero
