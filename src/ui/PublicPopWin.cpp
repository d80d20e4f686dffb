#include "ui/PublicPopWin.h"

engine::RetainList<BaseUI> PublicPopWin::openWins;
engine::Node* PublicPopWin::Publiclayer = nullptr;
