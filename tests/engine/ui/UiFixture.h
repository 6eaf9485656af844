/*
 * Shared ground for the UI tests: a world, a screen of known size, and helpers that build canvases
 * and elements and play touches. Tests place elements by plain rectangles, feed input, and let
 * Frame step the world so that the input takes effect. A PointerRecorder put on an element then
 * tells which events reached it and how far it was dragged.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// Writes down every pointer event it gets, as "down 0", "drag 1 (5, 0)"...
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    std::vector<std::string> events;
    Vector2 dragged;  // sum of the drag deltas

    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override {
        Add("drag", e);
        dragged += e.delta;
    }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
    int Count(const std::string& kind) const {
        int n = 0;
        // The space after the kind makes the whole word match, and rfind from position 0 matches
        // only at the start of the entry.
        for (const auto& e : events)
            if (e.rfind(kind + " ", 0) == 0) ++n;
        return n;
    }

private:
    void Add(const char* kind, const PointerEventData& e) {
        events.push_back(std::string(kind) + " " + std::to_string(e.pointerId));
    }
};

// A world with a 1920 x 1080 screen, so one canvas unit is one pixel unless a test changes it.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() { Screen::SetSize(1920, 1080); }
    // The screen size is static and would otherwise carry over into the next test.
    ~UiFixture() override { Screen::SetSize(1280, 720); }

    static constexpr float kFrame = 1.f / 60.f;

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }

    Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& object = GameObject::Create(name);
        // Called for its effect: it gives the new object the rectangle that elements below are
        // placed in.
        RectTransform::Of(object);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = sortOrder;
        return canvas;
    }

    // An element placed by its bottom-left corner in its parent's units.
    static GameObject& Element(const std::string& name, Component& parent, Rect rect) {
        GameObject& object = GameObject::Create(name, &parent.transform());
        RectTransform& rt = RectTransform::Of(object);
        // With anchors and pivot all at the bottom-left corner, the position is the offset between
        // the two corners and sizeDelta is the size itself: {100, 200, 50, 50} fills x 100 to 150
        // and y 200 to 250.
        rt.anchorMin = rt.anchorMax = {0.f, 0.f};
        rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = rect.position();
        rt.sizeDelta = rect.size();
        return object;
    }

    static Image& ImageElement(const std::string& name, Component& parent, Rect rect) {
        return Element(name, parent, rect).AddComponent<Image>();
    }

    // Feeds one touch event and runs the frame that applies it.
    void Finger(int id, TouchPhase phase, Vector2 position) {
        Input::FeedTouch(id, phase, position);
        Frame();
    }
    // Takes two frames, one for the press and one for the release, at the same spot.
    void Tap(Vector2 position, int id = 0) {
        Finger(id, TouchPhase::Began, position);
        Finger(id, TouchPhase::Ended, position);
    }

    World world;
};

}  // namespace engine::test
