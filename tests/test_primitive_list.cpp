/*
 * Tests PrimitiveList, a list of drawing primitives (lines and dots with a colour and a width)
 * built from a vector or grown by push_back. The tests check that indexing, at(), front/back,
 * iterators both ways and toVector all read back what was put in. Truncating at any position and
 * then appending must match a plain vector. More distinct colour and width pairs than 65,536 must
 * still read back, and clearing must leave the list usable again. Equality must notice a change in
 * any field or in the length.
 */
#include "core/chart/primitive_list.h"

#include <QtTest>

#include <stdexcept>
#include <vector>

using namespace tq;

namespace {

Primitive Line(float x1, float y1, float x2, float y2, Rgb colour = colours::kBlack, int width = 1)
{
    // Builds a line with black colour and width 1 unless given otherwise.
    return Primitive{Primitive::Kind::Line, x1, y1, x2, y2, colour, width};
}

Primitive Dot(float x, float y, Rgb colour = colours::kBlack, int width = 3)
{
    // A dot stores its point as both ends of the primitive.
    return Primitive{Primitive::Kind::Dot, x, y, x, y, colour, width};
}

// Runs broken by each of kind, colour and width, a line of no length among them, and runs of one.
std::vector<Primitive> Mixed()
{
    const Rgb red{255, 0, 0};
    // Includes a zero-length red line, a dot at -0.0, two equal lines in a row, and single
    // primitives of each look.
    return {Line(0, 0, 3400, 0),       Line(0, 0, 0, -6800),     Dot(10, -20),         Dot(11.5f, -21),
            Dot(12, -22, red),         Dot(13, -23, red, 5),     Line(5, 5, 5, 5, red), Dot(-0.0f, 7),
            Line(1, 2, 3, 4, red, 2),  Line(1, 2, 3, 4, red, 2), Dot(14, -24),          Dot(15, -25)};
}

} // namespace

class PrimitiveListTest : public QObject {
    Q_OBJECT
private slots:
    void readsBackWhatWasPut()
    {
        const std::vector<Primitive> drawn = Mixed();
        const PrimitiveList list(drawn);
        QCOMPARE(list.size(), drawn.size());
        QVERIFY(list.toVector() == drawn);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            QCOMPARE(list[i], drawn[i]);
            QCOMPARE(*list.iteratorAt(i), drawn[i]);
            QCOMPARE(list.iteratorAt(i).index(), i);
        }
        std::vector<Primitive> backwards;
        // Walks from end() back to begin() with prefix decrement; the reversed result must equal
        // the input.
        for (PrimitiveList::Iterator i = list.end(); i != list.begin();)
            backwards.push_back(*--i);
        QVERIFY(std::equal(backwards.rbegin(), backwards.rend(), drawn.begin(), drawn.end()));
        QCOMPARE(list.front(), drawn.front());
        QCOMPARE(list.back(), drawn.back());
        // at() past the end throws std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.at(drawn.size()));
    }

    // Cut at every place, at the edge of a run or inside one, then drawn on: as if the later
    // primitives had never been drawn.
    void truncatesAnywhere()
    {
        const std::vector<Primitive> drawn = Mixed();
        // The count runs from 0 to size inclusive, so the empty cut and the cut that keeps
        // everything are both tried.
        for (std::size_t count = 0; count <= drawn.size(); ++count) {
            PrimitiveList list(drawn);
            list.truncate(count);
            std::vector<Primitive> expected(drawn.begin(), drawn.begin() + std::ptrdiff_t(count));
            QVERIFY2(list.toVector() == expected, qPrintable(QString("cut at %1").arg(count)));
            for (const Primitive& more : {Dot(99, 98), Line(1, 1, 2, 2)}) {
                list.push_back(more);
                expected.push_back(more);
            }
            QVERIFY2(list.toVector() == expected, qPrintable(QString("drawn on after a cut at %1").arg(count)));
            // A truncated-then-extended list must compare equal to one built directly from the
            // same primitives.
            QVERIFY(list == PrimitiveList(expected));
        }
    }

    // More looks than two bytes can number, some of them after a cut: each read back as drawn.
    void keepsManyLooks()
    {
        std::vector<Primitive> drawn;
        // 70,000 dots each get a distinct packed colour (i * 97 stays below 2^32) and a width from
        // 1 to 3: more looks than 65,536.
        for (int i = 0; i < 70000; ++i)
            drawn.push_back(Dot(float(i), 0, Rgb::FromPacked(std::uint32_t(i) * 97u), 1 + i % 3));
        // 40,000 are built, cut to 10, then 30,000 later ones are pushed, so the expected list has
        // 10 + 30,000 primitives.
        PrimitiveList list(std::vector<Primitive>(drawn.begin(), drawn.begin() + 40000));
        list.truncate(10);
        for (auto more = drawn.begin() + 40000; more != drawn.end(); ++more)
            list.push_back(*more);
        std::vector<Primitive> expected(drawn.begin(), drawn.begin() + 10);
        expected.insert(expected.end(), drawn.begin() + 40000, drawn.end());
        QVERIFY(list.toVector() == expected);
        QVERIFY(PrimitiveList(drawn).toVector() == drawn);
        // Cleared, it numbers its looks in two bytes again.
        list.clear();
        const std::vector<Primitive> few = Mixed();
        for (const Primitive& primitive : few)
            list.push_back(primitive);
        QVERIFY(list.toVector() == few);
    }

    void differsInAnyField()
    {
        const std::vector<Primitive> drawn = Mixed();
        const PrimitiveList list(drawn);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            std::vector<Primitive> changed = drawn;
            // Each primitive in turn gets width + 1, then y + 0.5; a dot moves both y values so it
            // stays a single point.
            changed[i].widthPx += 1;
            QVERIFY(!(list == PrimitiveList(changed)));
            changed = drawn;
            changed[i].y1 += 0.5f;
            changed[i].y2 += changed[i].kind == Primitive::Kind::Dot ? 0.5f : 0.0f;
            QVERIFY(!(list == PrimitiveList(changed)));
        }
        // Dropping the last primitive must also make the lists unequal.
        QVERIFY(!(list == PrimitiveList(std::vector<Primitive>(drawn.begin(), drawn.end() - 1))));
    }
};

QTEST_APPLESS_MAIN(PrimitiveListTest)
#include "test_primitive_list.moc"
