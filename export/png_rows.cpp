#include "png_rows.h"

#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <memory>
#include <queue>
#include <vector>
#include <zlib.h>

// SSE2 is on every x86-64 processor; PNG_ROWS_PORTABLE builds the plain C++
// that other processors run, for the tests.
#if defined(__SSE2__) && !defined(PNG_ROWS_PORTABLE)
#include <emmintrin.h>
#endif

namespace {

// Deflate's length symbols 257 .. 285: the shortest length of each and how many
// extra bits follow it.
constexpr std::array<int, 29> length_base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> length_extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

constexpr int min_copy = 3, max_copy = 258;
// A run this long is a literal and a copy; shorter ones cost less as literals.
constexpr int min_run = 4;

constexpr int end_of_block = 256;
constexpr int literal_symbols = 286; // literals, end of block, lengths

struct LengthCode {
    quint16 symbol = 0; // 257 .. 285
    quint8 extra_bits = 0;
    quint16 extra = 0;
};

constexpr std::array<LengthCode, max_copy + 1> length_codes = [] {
    std::array<LengthCode, max_copy + 1> codes{};
    for (int length = min_copy; length <= max_copy; ++length) {
        // Length 258 has a symbol of its own; 284 ends at 257.
        int i = length == max_copy ? 28 : 27;
        while (length_base[std::size_t(i)] > length)
            --i;
        codes[std::size_t(length)] = {quint16(257 + i), quint8(length_extra[std::size_t(i)]),
                                      quint16(length - length_base[std::size_t(i)])};
    }
    return codes;
}();

// Huffman code lengths for symbols of `counts`, none longer than `limit`:
// where Huffman's code is longer, counts are halved (keeping every used
// symbol at least 1) until it fits, which ends by a balanced code at worst.
// A single used symbol gets a partner, since a code of one length-1 word is
// incomplete and decoders may refuse it.
template <std::size_t n_symbols>
std::vector<quint8> code_lengths(std::array<quint64, n_symbols> counts, int limit) {
    constexpr int n = int(n_symbols);
    std::vector<quint8> lengths(std::size_t(n), 0);
    const int used = int(std::count_if(counts.begin(), counts.end(), [](quint64 c) { return c; }));
    if (used < 2) {
        const auto only = std::find_if(counts.begin(), counts.end(), [](quint64 c) { return c; });
        const int first = only == counts.end() ? 0 : int(only - counts.begin());
        lengths[std::size_t(first)] = 1;
        lengths[std::size_t(first == 0 ? 1 : 0)] = 1;
        return lengths;
    }
    for (;;) {
        using Node = std::pair<quint64, int>;
        std::priority_queue<Node, std::vector<Node>, std::greater<>> heap;
        std::vector<int> parent(std::size_t(2 * n), -1);
        for (int i = 0; i < n; ++i)
            if (counts[std::size_t(i)])
                heap.push({counts[std::size_t(i)], i});
        int next = n;
        while (heap.size() > 1) {
            const Node a = heap.top();
            heap.pop();
            const Node b = heap.top();
            heap.pop();
            parent[std::size_t(a.second)] = parent[std::size_t(b.second)] = next;
            heap.push({a.first + b.first, next++});
        }
        int longest = 0;
        for (int i = 0; i < n; ++i) {
            if (!counts[std::size_t(i)])
                continue;
            int depth = 0;
            for (int p = parent[std::size_t(i)]; p >= 0; p = parent[std::size_t(p)])
                ++depth;
            lengths[std::size_t(i)] = quint8(depth);
            longest = std::max(longest, depth);
        }
        if (longest <= limit)
            return lengths;
        for (quint64 &c : counts)
            if (c)
                c = (c + 1) / 2;
    }
}

// Canonical codes for `lengths`, bit-reversed: deflate sends a code's first
// bit first, and the writer puts bits from the lowest.
std::vector<quint16> canonical_codes(const std::vector<quint8> &lengths) {
    std::array<int, 16> per_length{};
    for (const quint8 l : lengths)
        ++per_length[l];
    per_length[0] = 0;
    std::array<int, 16> next{};
    for (int l = 1, code = 0; l < 16; ++l) {
        code = (code + per_length[std::size_t(l - 1)]) << 1;
        next[std::size_t(l)] = code;
    }
    std::vector<quint16> codes(lengths.size(), 0);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int l = lengths[i];
        if (!l)
            continue;
        int code = next[std::size_t(l)]++, reversed = 0;
        for (int b = 0; b < l; ++b, code >>= 1)
            reversed = reversed << 1 | (code & 1);
        codes[i] = quint16(reversed);
    }
    return codes;
}

// A literal byte (< 256), or a copy of ((token & 511) - 256 + min_copy)
// bytes from (token >> distance_shift) bytes back.
using Token = quint32;
constexpr int distance_shift = 9;

constexpr int distance_symbols = 30;
constexpr qsizetype max_distance = 32768;
// Hashes of four bytes, looked up at each literal.
constexpr int hash_bits = 12;

// Distance symbols 0 .. 29: 1 to 4 alone, then two symbols for each power of
// two, with as many extra bits as the lower half of the range needs.
constexpr int distance_extra(int symbol) {
    return symbol < 4 ? 0 : symbol / 2 - 1;
}
struct DistanceCode {
    int symbol;
    int extra_bits;
    quint32 extra;
};
inline DistanceCode distance_code(qsizetype distance) {
    const auto n = quint32(distance - 1);
    if (n < 4)
        return {int(n), 0, 0};
    const int top = 31 - __builtin_clz(n); // n's highest bit
    return {2 * top + int(n >> (top - 1) & 1), top - 1, n & ((1u << (top - 1)) - 1)};
}

// Bits from the lowest, into a buffer sized beforehand for the most there can be.
class BitWriter {
public:
    explicit BitWriter(qsizetype capacity)
        : out_(capacity + 8, Qt::Uninitialized), next_(out_.data()) {}

    // `count` ≤ 32 bits of `value`.
    void put(quint32 value, int count) { put(next_, bits_, filled_, value, count); }
    // The bits of `n` tokens, each written by `write(token, put)`. The state
    // is held in locals, which no store into the buffer can change.
    template <typename Write> void put_each(const Token *tokens, qsizetype n, Write write) {
        char *next = next_;
        quint64 bits = bits_;
        int filled = filled_;
        auto put_here = [&](quint32 value, int count) { put(next, bits, filled, value, count); };
        for (const Token *t = tokens; t != tokens + n; ++t)
            write(*t, put_here);
        next_ = next;
        bits_ = bits;
        filled_ = filled;
    }
    // Pads with zero bits to a whole byte and returns the bytes.
    QByteArray finish() {
        for (; filled_ > 0; filled_ -= 8, bits_ >>= 8)
            *next_++ = char(bits_);
        out_.truncate(next_ - out_.constData());
        return std::move(out_);
    }

private:
    static void put(char *&next, quint64 &bits, int &filled, quint32 value, int count) {
        bits |= quint64(value) << filled;
        filled += count;
        if (filled >= 32) {
            qToLittleEndian(quint32(bits), next);
            next += 4;
            bits >>= 32;
            filled -= 32;
        }
    }

    QByteArray out_;
    char *next_;
    quint64 bits_ = 0;
    int filled_ = 0;
};

// The end of the run of filtered bytes of value `v` that starts at pixel x:
// the first pixel from x + 1 on (at most `end`) where row less above is not
// `v`. A run of zeros, rows alike, is compared 64 bytes at a time.
qsizetype run_end(const uchar *row, const uchar *above, qsizetype x, qsizetype end, uchar v) {
    ++x;
#if defined(__SSE2__) && !defined(PNG_ROWS_PORTABLE)
    auto load = [](const uchar *p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    };
    if (v == 0) {
        for (; x + 64 <= end; x += 64) {
            const __m128i same = _mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi8(load(row + x), load(above + x)),
                              _mm_cmpeq_epi8(load(row + x + 16), load(above + x + 16))),
                _mm_and_si128(_mm_cmpeq_epi8(load(row + x + 32), load(above + x + 32)),
                              _mm_cmpeq_epi8(load(row + x + 48), load(above + x + 48))));
            if (_mm_movemask_epi8(same) != 0xffff)
                break;
        }
    }
    const __m128i want = _mm_set1_epi8(char(v));
    for (; x + 16 <= end; x += 16) {
        const __m128i f = _mm_sub_epi8(load(row + x), load(above + x));
        const unsigned differ = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(f, want))) & 0xffffu;
        if (differ)
            return x + __builtin_ctz(differ);
    }
#else
    if (v == 0)
        for (; x + 8 <= end; x += 8)
            if (const quint64 differ =
                    qFromUnaligned<quint64>(row + x) ^ qFromUnaligned<quint64>(above + x))
                return x + (QSysInfo::ByteOrder == QSysInfo::LittleEndian
                                ? __builtin_ctzll(differ)
                                : __builtin_clzll(differ)) /
                               8;
#endif
    while (x < end && uchar(row[x] - above[x]) == v)
        ++x;
    return x;
}

// The end of the bytes from pixel x on (at most `end`) that, filtered, repeat
// those from pixel `from` on.
qsizetype copy_end(const uchar *row, const uchar *above, qsizetype from, qsizetype x,
                   qsizetype end) {
    const qsizetype distance = x - from;
#if defined(__SSE2__) && !defined(PNG_ROWS_PORTABLE)
    auto filtered16 = [&](qsizetype at) {
        return _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + at)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(above + at)));
    };
    for (; x + 16 <= end; x += 16) {
        const unsigned differ =
            ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(filtered16(x), filtered16(x - distance)))) &
            0xffffu;
        if (differ)
            return x + __builtin_ctz(differ);
    }
#endif
    while (x < end && uchar(row[x] - above[x]) == uchar(row[x - distance] - above[x - distance]))
        ++x;
    return x;
}

constexpr quint32 adler_base = 65521;
// Bytes summed before the sums are reduced, which keeps them below 2^41: more
// than a row of the widest picture the renderer draws.
constexpr qsizetype adler_stretch = qsizetype(1) << 16;

// Adler-32's sums over up to `adler_stretch` bytes, kept whole and reduced at the end.
struct AdlerSums {
    quint64 a, b;

    explicit AdlerSums(quint32 adler) : a(adler & 0xffff), b(adler >> 16) {}
    void add(uchar v) {
        a += v;
        b += a;
    }
    // `n` bytes of value `v`: a grows by n·v, b by n·a plus v·n(n + 1)/2.
    void add_run(quint64 n, uchar v) {
        b += n * a + v * (n * (n + 1) / 2);
        a += n * v;
    }
    // The filtered bytes of pixels [x, end), at most max_copy of them.
    void add_filtered(const uchar *row, const uchar *above, qsizetype x, qsizetype end) {
#if defined(__SSE2__) && !defined(PNG_ROWS_PORTABLE)
        // Sixteen bytes f0 .. f15 add their sum to a, and 16·a plus
        // 16·f0 + 15·f1 + … + f15 to b.
        const __m128i zero = _mm_setzero_si128();
        const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
        const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
        __m128i sums = zero, before = zero, weighted = zero;
        quint64 blocks = 0;
        for (; x + 16 <= end; x += 16, ++blocks) {
            const __m128i f =
                _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(above + x)));
            before = _mm_add_epi64(before, sums);
            sums = _mm_add_epi64(sums, _mm_sad_epu8(f, zero));
            weighted = _mm_add_epi32(
                weighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(f, zero), weights_low),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(f, zero), weights_high)));
        }
        auto lanes64 = [](__m128i v) {
            return quint64(_mm_cvtsi128_si64(v)) +
                   quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
        };
        weighted = _mm_add_epi32(weighted, _mm_shuffle_epi32(weighted, 0x4e));
        weighted = _mm_add_epi32(weighted, _mm_shuffle_epi32(weighted, 0xb1));
        b += 16 * (blocks * a + lanes64(before)) + quint32(_mm_cvtsi128_si32(weighted));
        a += lanes64(sums);
#endif
        for (; x < end; ++x)
            add(uchar(row[x] - above[x]));
    }
    quint32 reduced() const {
        return quint32((b % adler_base) << 16 | a % adler_base);
    }
};

} // namespace

PngRows deflate_png_rows(const uchar *bits, qsizetype stride, int width, int from, int to) {
    PngRows out;
    const std::vector<uchar> blank(std::size_t(width), 0); // above the first row
    // At most a token a byte; room for a row more is made before each row.
    std::unique_ptr<Token[]> tokens;
    qsizetype used = 0, capacity = 0;
    std::array<quint64, literal_symbols> counts{};
    std::array<quint64, distance_symbols> distance_counts{};
    // Where in its row each hash of four filtered bytes was last seen, by
    // stream position: only a position in the current row is a candidate.
    std::vector<qint64> seen(std::size_t(1) << hash_bits, -1);
    int last = -1; // the byte before, -1 for none in this stream
    AdlerSums sum(1);

    for (int y = from; y < to; ++y) {
        if (capacity - used <= width) {
            capacity = std::max(2 * capacity, used + width + 1);
            auto more = std::make_unique_for_overwrite<Token[]>(std::size_t(capacity));
            std::copy_n(tokens.get(), used, more.get());
            tokens = std::move(more);
        }
        Token *token = tokens.get() + used;
        auto literal = [&](uchar v) {
            *token++ = v;
            ++counts[v];
        };
        auto copy = [&](qsizetype length, qsizetype distance) {
            *token++ = Token(256 + length - min_copy) | Token(distance) << distance_shift;
            ++counts[length_codes[std::size_t(length)].symbol];
            ++distance_counts[std::size_t(distance_code(distance).symbol)];
        };
        const uchar *row = bits + y * stride;
        const uchar *above = y > 0 ? row - stride : blank.data();
        const qint64 row_start = qint64(y - from) * (width + 1);
        auto filtered = [&](qsizetype at) { return uchar(row[at] - above[at]); };
        sum.add(2);
        literal(2); // filter "up"
        last = 2;
        for (qsizetype x = 0, stretch_end = 0; x < width;) {
            if (x == stretch_end) {
                sum = AdlerSums(sum.reduced());
                stretch_end = std::min<qsizetype>(width, x + adler_stretch);
            }
            const uchar v = filtered(x);
            if (x + min_run > stretch_end) {
                sum.add(v);
                literal(v);
                last = v;
                ++x;
                continue;
            }
            const quint32 four = quint32(v) | quint32(filtered(x + 1)) << 8 |
                                 quint32(filtered(x + 2)) << 16 | quint32(filtered(x + 3)) << 24;
            if (four != v * 0x01010101u) {
                // Not a run: the same four bytes earlier in the row (the same
                // glyph further along the line) make a copy, else a literal.
                // Knuth's multiplicative hash: the top bits of four times 2^32/φ.
                qint64 &before = seen[(four * 2654435761u) >> (32 - hash_bits)];
                const qsizetype from_x = qsizetype(before - row_start);
                before = row_start + x;
                const qsizetype length =
                    from_x >= 0 && x - from_x <= max_distance
                        ? copy_end(row, above, from_x, x, std::min(stretch_end, x + max_copy)) - x
                        : 0;
                if (length < min_run) {
                    sum.add(v);
                    literal(v);
                    last = v;
                    ++x;
                    continue;
                }
                sum.add_filtered(row, above, x, x + length);
                copy(length, x - from_x);
                x += length;
                last = filtered(x - 1);
                continue;
            }
            const qsizetype end = run_end(row, above, x + min_run - 1, stretch_end, v);
            qsizetype left = end - x;
            sum.add_run(quint64(left), v);
            x = end;
            if (last != v) {
                literal(v);
                --left;
            }
            while (left >= min_copy) {
                qsizetype length = std::min<qsizetype>(left, max_copy);
                if (left > max_copy && left - max_copy < min_copy)
                    length = left - min_copy;
                copy(length, 1);
                left -= length;
            }
            for (; left > 0; --left)
                literal(v);
            last = v;
        }
        used = token - tokens.get();
    }
    counts[end_of_block] = 1;
    out.adler = sum.reduced();
    out.length = (qint64(width) + 1) * (to - from);

    const std::vector<quint8> lengths = code_lengths(counts, 15);
    const std::vector<quint16> codes = canonical_codes(lengths);
    const std::vector<quint8> distance_lengths = code_lengths(distance_counts, 15);
    const std::vector<quint16> distance_codes = canonical_codes(distance_lengths);

    // The code lengths of both codes, as runs (symbols 16, 17, 18) and their extra bits.
    int literal_count = literal_symbols;
    while (literal_count > 257 && lengths[std::size_t(literal_count - 1)] == 0)
        --literal_count;
    int distance_count = distance_symbols;
    while (distance_count > 1 && distance_lengths[std::size_t(distance_count - 1)] == 0)
        --distance_count;
    std::vector<quint8> all(lengths.begin(), lengths.begin() + literal_count);
    all.insert(all.end(), distance_lengths.begin(), distance_lengths.begin() + distance_count);
    std::vector<std::pair<quint8, quint8>> length_tokens; // symbol, extra
    std::array<quint64, 19> length_counts{};
    auto length_token = [&](int symbol, int extra) {
        length_tokens.push_back({quint8(symbol), quint8(extra)});
        ++length_counts[std::size_t(symbol)];
    };
    for (std::size_t i = 0; i < all.size();) {
        const quint8 v = all[i];
        std::size_t run = 1;
        while (i + run < all.size() && all[i + run] == v)
            ++run;
        i += run;
        if (v == 0) {
            for (; run >= 11; run -= std::min<std::size_t>(run, 138))
                length_token(18, int(std::min<std::size_t>(run, 138) - 11));
            if (run >= 3) {
                length_token(17, int(run - 3));
                run = 0;
            }
        } else {
            length_token(v, 0);
            --run;
            for (; run >= 3; run -= std::min<std::size_t>(run, 6))
                length_token(16, int(std::min<std::size_t>(run, 6) - 3));
        }
        for (; run > 0; --run)
            length_token(v, 0);
    }
    const std::vector<quint8> length_lengths = code_lengths(length_counts, 7);
    const std::vector<quint16> length_code = canonical_codes(length_lengths);
    constexpr std::array<int, 19> length_order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};
    int length_order_count = 19;
    while (length_order_count > 4 &&
           length_lengths[std::size_t(length_order[std::size_t(length_order_count - 1)])] == 0)
        --length_order_count;

    // Each token's bits: a literal's code, or a length's code and its extra bits.
    std::array<std::pair<quint32, quint8>, 512> token_bits{};
    quint64 bit_count = 0;
    for (int t = 0; t < 512; ++t) {
        if (t < 256) {
            token_bits[std::size_t(t)] = {codes[std::size_t(t)], lengths[std::size_t(t)]};
        } else {
            const LengthCode &c = length_codes[std::size_t(t - 256 + min_copy)];
            token_bits[std::size_t(t)] = {quint32(codes[c.symbol]) | quint32(c.extra)
                                                                         << lengths[c.symbol],
                                          quint8(lengths[c.symbol] + c.extra_bits)};
        }
    }
    // The block's size in bits, from the counts: the buffer is sized by it.
    for (int s = 0; s < literal_symbols; ++s)
        bit_count += counts[std::size_t(s)] *
                     (lengths[std::size_t(s)] + (s > 256 ? length_extra[std::size_t(s - 257)] : 0));
    for (int s = 0; s < distance_symbols; ++s)
        bit_count += distance_counts[std::size_t(s)] *
                     (distance_lengths[std::size_t(s)] + distance_extra(s));
    // Distance 1, the copies of runs, written from one entry.
    const std::pair<quint32, quint8> distance_one = {distance_codes[0], distance_lengths[0]};

    BitWriter w(qsizetype(bit_count / 8) + 1024);
    w.put(0b100, 3); // not the last block; Huffman codes of its own
    w.put(quint32(literal_count - 257), 5);
    w.put(quint32(distance_count - 1), 5);
    w.put(quint32(length_order_count - 4), 4);
    for (int i = 0; i < length_order_count; ++i)
        w.put(length_lengths[std::size_t(length_order[std::size_t(i)])], 3);
    for (const auto &[symbol, extra] : length_tokens) {
        w.put(length_code[symbol], length_lengths[symbol]);
        if (symbol >= 16)
            w.put(extra, symbol == 16 ? 2 : symbol == 17 ? 3 : 7);
    }
    w.put_each(tokens.get(), used, [&](Token t, auto put) {
        const auto &[code, count] = token_bits[t & 511];
        put(code, count);
        if (t < 256)
            return;
        const qsizetype distance = qsizetype(t >> distance_shift);
        if (distance == 1) {
            put(distance_one.first, distance_one.second);
        } else {
            const DistanceCode d = distance_code(distance);
            const int n = distance_lengths[std::size_t(d.symbol)];
            put(quint32(distance_codes[std::size_t(d.symbol)]) | d.extra << n, n + d.extra_bits);
        }
    });
    w.put(codes[end_of_block], lengths[end_of_block]);
    // An empty stored block ends the stream on a byte, so streams join.
    w.put(0, 3);
    QByteArray deflated = w.finish();
    deflated.append("\x00\x00\xff\xff", 4);
    out.deflated = std::move(deflated);
    return out;
}

QByteArray join_png_rows(const PngRows *parts, int count) {
    QByteArray out("\x78\x01", 2); // deflate, 32 KB window, fastest
    quint32 adler = 1;
    for (int i = 0; i < count; ++i) {
        out.append(parts[i].deflated);
        adler = quint32(adler32_combine(adler, parts[i].adler, z_off_t(parts[i].length)));
    }
    out.append("\x03\x00", 2); // the last block: fixed codes, end of block only
    char sum[4];
    qToBigEndian(adler, sum);
    out.append(sum, 4);
    return out;
}
