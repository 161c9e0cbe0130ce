// Navigation operations bound to the command-bar buttons.
#pragma once

void zoom_moins();
void zoom_plus();
void depl_haut();
void depl_bas();
void depl_gauche();
void depl_droite();
void phi_plus();
void phi_moins();
void theta_plus();
void theta_moins();
void gamma_plus();
void gamma_moins();
void vue_depart();
void vue_selon_x_plus();
void vue_selon_x_moins();
void vue_selon_y_plus();
void vue_selon_y_moins();
void vue_selon_z_plus();
void vue_selon_z_moins();
void vue_centre();
