#pragma once
// Colours and fonts dropped on a widget become its own presentation parameters, as users of the
// original desktop give a window its look from the system's colour and font palettes:
//   - a colour (the usual colour drag type, application/x-color) sets the background colour,
//     with Ctrl held the foreground colour;
//   - text "<points>.<face>" (for example "10.Helv") sets the font.
// Anything else dragged over the widget is refused as before. What is set this way is saved and
// restored with the window's placement like any other own parameter.
class QWidget;

// Makes widget take such drops (a scroll area takes them on its viewport). Calling it twice does
// nothing more; the handling goes away with the widget.
void EnablePresentationDrops(QWidget* widget);
