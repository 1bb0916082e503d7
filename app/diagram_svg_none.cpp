#include "app/diagram_export.h"

// Built without Qt Svg (Qt for Windows): PNG, the clipboard's picture and print stay.
const bool kDiagramSvgAvailable = false;

QByteArray DiagramSvg(const DiagramPicture& /*picture*/) { return {}; }
