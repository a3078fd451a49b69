              TULKO - RESUMEN DE LA LICENCIA (NO OFICIAL)

Este resumen no es una traducci¢n oficial de la Licencia P£blica
General de GNU y no tiene valor legal. El £nico texto v lido es el
original en ingl‚s, que est  en el fichero GNU_GPL.TXT (tecla F2).

TULKO es software libre: puede redistribuirlo y modificarlo seg£n los
t‚rminos de la Licencia P£blica General de GNU publicada por la Free
Software Foundation, versi¢n 3 o (a su elecci¢n) cualquier versi¢n
posterior.

En pocas palabras, la licencia le permite:

  - usar el programa con cualquier fin;
  - estudiar c¢mo funciona y adaptarlo a sus necesidades;
  - hacer copias y repartirlas;
  - mejorar el programa y publicar sus mejoras.

A cambio, si distribuye el programa o una versi¢n modificada, debe
hacerlo bajo la misma licencia y ofrecer tambi‚n el c¢digo fuente.

El programa se distribuye con la esperanza de que sea £til, pero sin
ninguna garant¡a, ni siquiera la garant¡a impl¡cita de
comerciabilidad o idoneidad para un fin determinado. Consulte los
detalles en WARRANTY.TXT (tecla F1) y en GNU_GPL.TXT.
