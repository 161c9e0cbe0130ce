// Animation state and the stepping of every model scene of the list.
#pragma once

extern int _ANIME;
extern int _N_SKIP_IMAGE;

void start_anime();
void stop_anime();
void skip_image_plus();
void skip_image_moins();
void anime();
void image_suivante();
void image_precedente();
