// The DXF library measured against the writer's own formatting on the same
// input: the glyph contours of a callout, one polygon a line ("x y x y ...",
// as bench/dxf_contours.py takes them from a drawing), each glyph's contours
// written as a solid hatch and closed polylines. Not part of the build: it
// needs libdxflib-dev, which the program does not use.
//   g++ -O2 -std=c++20 bench/dxf_library.cpp -ldxflib -o /tmp/dxf_library
//   valgrind --tool=callgrind /tmp/dxf_library library CONTOURS OUT.dxf
//   valgrind --tool=callgrind /tmp/dxf_library own CONTOURS OUT.dxf
#include <dxflib/dl_dxf.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Polygon = std::vector<std::pair<double, double>>;

static void put(std::string &out, int code, double v) {
    char text[48];
    char *end = std::to_chars(text, text + 8, code).ptr;
    *end++ = '\n';
    long long m = std::llround(v * 1e6);
    if (m < 0)
        *end++ = '-', m = -m;
    end = std::to_chars(end, end + 20, m / 1000000).ptr;
    if (int frac = int(m % 1000000)) {
        *end++ = '.';
        char d[6];
        for (int i = 5; i >= 0; --i, frac /= 10)
            d[i] = char('0' + frac % 10);
        int n = 6;
        while (d[n - 1] == '0')
            --n;
        std::memcpy(end, d, n);
        end += n;
    }
    *end++ = '\n';
    out.append(text, end);
}

static void put(std::string &out, int code, const char *v) {
    out += std::to_string(code) + '\n' + v + '\n';
}

int main(int argc, char **argv) {
    if (argc != 4)
        return 2;
    std::ifstream in(argv[2]);
    std::vector<Polygon> polygons;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Polygon p;
        for (double x, y; words >> x >> y;)
            p.push_back({x, y});
        polygons.push_back(std::move(p));
    }
    if (std::strcmp(argv[1], "library") == 0) {
        DL_Dxf dxf;
        DL_WriterA *dw = dxf.out(argv[3], DL_Codes::AC1015);
        DL_Attributes attributes("FRAME", 256, -1, "BYLAYER", 1.0);
        dw->sectionEntities();
        for (const Polygon &p : polygons) {
            dxf.writeHatch1(*dw, DL_HatchData(1, true, 1, 0, "SOLID"), attributes);
            dxf.writeHatchLoop1(*dw, DL_HatchLoopData(int(p.size())));
            for (size_t i = 0; i < p.size(); ++i) {
                const auto &[x1, y1] = p[i];
                const auto &[x2, y2] = p[(i + 1) % p.size()];
                dxf.writeHatchEdge(*dw, DL_HatchEdgeData(x1, y1, x2, y2));
            }
            dxf.writeHatchLoop2(*dw, DL_HatchLoopData(int(p.size())));
            dxf.writeHatch2(*dw, DL_HatchData(1, true, 1, 0, "SOLID"), attributes);
            dxf.writePolyline(*dw, DL_PolylineData(int(p.size()), 0, 0, 1), attributes);
            for (const auto &[x, y] : p)
                dxf.writeVertex(*dw, DL_VertexData(x, y, 0, 0));
            dxf.writePolylineEnd(*dw);
        }
        dw->sectionEnd();
        dw->dxfEOF();
        dw->close();
        delete dw;
        return 0;
    }
    std::string out;
    put(out, 0, "SECTION");
    put(out, 2, "ENTITIES");
    for (const Polygon &p : polygons) {
        put(out, 0, "HATCH");
        put(out, 8, "FRAME");
        put(out, 100, "AcDbHatch");
        put(out, 2, "SOLID");
        put(out, 91, 1.0);
        put(out, 92, 2.0);
        put(out, 93, double(p.size()));
        for (const auto &[x, y] : p)
            put(out, 10, x), put(out, 20, y);
        put(out, 97, 0.0);
        put(out, 0, "LWPOLYLINE");
        put(out, 8, "FRAME");
        put(out, 100, "AcDbPolyline");
        put(out, 90, double(p.size()));
        put(out, 70, 1.0);
        for (const auto &[x, y] : p)
            put(out, 10, x), put(out, 20, y);
    }
    put(out, 0, "ENDSEC");
    put(out, 0, "EOF");
    std::ofstream(argv[3], std::ios::binary) << out;
    return 0;
}
