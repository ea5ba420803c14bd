#pragma once
// The picture the parts draw: its size in pixels and the scene projection over it. The run
// sets it from the chosen mode, the offline renderer from its target, so parts never ask the
// window.
struct cFrame {
    int width = 0;
    int height = 0;

    // Viewport over the whole frame, the scenes' 45 degree perspective and an identity
    // model-view, which is the matrix mode left current.
    void setProjection() const;
};
