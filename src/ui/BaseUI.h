#pragma once
// The base of menu screens and pop-up windows.

#include "engine/scene/Scene.h"

class BaseUI : public engine::Layer {
public:
    static BaseUI* create() { return engine::makeAutoreleased<BaseUI>(); }

protected:
    BaseUI() = default;
    ENGINE_CREATABLE;
};
