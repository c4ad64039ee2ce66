#pragma once

#include <memory>
#include <vector>

// An object that can take part in touch handling: views, and later the view
// controllers that own them. A touch is delivered to the view it began on;
// what a responder does not handle it passes up the responder chain through
// nextResponder() (a view's controller, else its superview), which is what
// the default implementations do. Overrides that handle touches themselves
// do not call the base.
namespace kit {

class Touch;
using Touches = std::vector<std::shared_ptr<Touch>>;

class Responder {
public:
    virtual ~Responder() = default;

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);
};

}
